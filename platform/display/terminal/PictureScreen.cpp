/*
 * Renders the emulated screen into one reused picture and turns it into bytes for the terminal,
 * sending nothing while the screen and its visible blink phase equal the last frame. Drawing, the
 * size check and the mapping of mouse points take their geometry from one helper, so they agree on
 * the usable rows. Forget, Resized and RemoveAll drop the remembered frame, which makes the next
 * Show render again.
 */
#include "platform/display/terminal/PictureScreen.h"

#include "platform/display/VgaPalette.h"
#include "platform/display/graphics/KittyImages.h"

namespace platform::display::terminal {

PictureScreen::PictureScreen(graphics::Protocol protocol, graphics::CellPixels cell,
                             graphics::SixelLimit limit)
    : protocol_(protocol),
      cell_(cell),
      updates_(protocol, kVgaPalette, kCellWidth, kCellHeight, limit),
      picture_(kPictureWidth, kPictureHeight) {}

graphics::TerminalGeometry PictureScreen::Geometry(int columns, int rows) const {
  // Of 30 rows, sixel may use 29 and kitty all 30.
  int usedRows = protocol_ == graphics::Protocol::kSixel ? rows - 1 : rows;
  return {
      .columns = columns, .rows = usedRows, .cellWidth = cell_.width, .cellHeight = cell_.height};
}

bool PictureScreen::Fits(int columns, int rows) const {
  return updates_.Fits(kPictureWidth, kPictureHeight, Geometry(columns, rows));
}

ScreenPoint PictureScreen::PointAtPixel(int x, int y, int columns, int rows) const {
  auto place = graphics::FitPicture(kPictureWidth, kPictureHeight, Geometry(columns, rows));
  if (!place) return {};
  return PointInPicture(x, y, place->scale, place->x, place->y);
}

ScreenPoint PictureScreen::PointAtCell(int column, int row, int columns, int rows) const {
  // Column 3 with cells 10 pixels wide gives x = 3 * 10 + 5 = 35.
  return PointAtPixel(column * cell_.width + cell_.width / 2, row * cell_.height + cell_.height / 2,
                      columns, rows);
}

std::string PictureScreen::Show(const ScreenState& screen, BlinkPhase phase, int columns,
                                int rows) {
  BlinkPhase visible = screen.Visible(phase);
  // The terminal's size is not compared here: after a resize, an unchanged screen sends nothing
  // unless Resized has dropped the frame first.
  if (shown_ && shown_->phase == visible && shown_->screen == screen) return {};
  RenderScreen(screen, visible, picture_.pixels);
  shown_ = Frame{.screen = screen, .phase = visible};
  return updates_.Update(picture_, Geometry(columns, rows));
}

void PictureScreen::Forget() {
  updates_.Forget();
  shown_.reset();
}

std::string PictureScreen::Resized(graphics::CellPixels cell) {
  if (cell.width > 0 && cell.height > 0) cell_ = cell;
  std::string remove = updates_.RemoveAll();
  Forget();
  return remove;
}

std::string PictureScreen::RemoveAll() {
  shown_.reset();
  return updates_.RemoveAll();
}

std::string PictureScreen::LeavingBytes() const {
  return protocol_ == graphics::Protocol::kKitty ? graphics::KittyDeleteAll() : std::string();
}

}  // namespace platform::display::terminal
