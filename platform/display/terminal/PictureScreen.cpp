#include "platform/display/terminal/PictureScreen.h"

#include <array>

#include "platform/display/VgaPalette.h"
#include "platform/display/graphics/KittyImages.h"

namespace platform::display::terminal {

namespace {

// Every channel of a VGA palette colour is 00h, 55h, AAh or FFh, so its top
// two bits tell it: six bits per colour, a table of 64 back to the index.
constexpr int ColourKey(std::uint32_t colour) {
  return static_cast<int>(((colour >> 22) & 0x03) << 4 | ((colour >> 14) & 0x03) << 2 |
                          ((colour >> 6) & 0x03));
}

constexpr std::array<std::uint8_t, 64> MakeIndexOfKey() {
  std::array<std::uint8_t, 64> table{};
  for (std::size_t index = 0; index < kVgaPalette.size(); ++index) {
    table[ColourKey(kVgaPalette[index])] = static_cast<std::uint8_t>(index);
  }
  return table;
}

constexpr std::array<std::uint8_t, 64> kIndexOfKey = MakeIndexOfKey();
static_assert(kIndexOfKey.size() == 64, "one entry per two bits of three channels");

constexpr bool EveryColourFindsItsIndex() {
  for (std::size_t index = 0; index < kVgaPalette.size(); ++index) {
    if (kIndexOfKey[ColourKey(kVgaPalette[index])] != index) return false;
  }
  return true;
}
static_assert(EveryColourFindsItsIndex(), "the palette's colours differ in their top bits");

}  // namespace

PictureScreen::PictureScreen(graphics::Protocol protocol, graphics::CellPixels cell,
                             graphics::SixelLimit limit)
    : protocol_(protocol),
      cell_(cell),
      updates_(protocol, kVgaPalette, kCellWidth, kCellHeight, limit),
      pixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight),
      picture_(kPictureWidth, kPictureHeight) {}

graphics::TerminalGeometry PictureScreen::Geometry(int columns, int rows) const {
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
  return PointAtPixel(column * cell_.width + cell_.width / 2, row * cell_.height + cell_.height / 2,
                      columns, rows);
}

std::string PictureScreen::Show(const ScreenState& screen, BlinkPhase phase, int columns,
                                int rows) {
  BlinkPhase visible = screen.Visible(phase);
  if (shown_ && shown_->phase == visible && shown_->screen == screen) return {};
  RenderScreen(screen, visible, pixels_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    picture_.pixels[i] = kIndexOfKey[ColourKey(pixels_[i])];
  }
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
