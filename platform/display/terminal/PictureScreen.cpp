#include "platform/display/terminal/PictureScreen.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/display/VgaPalette.h"
#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/graphics/GraphicsMode.h"
#include "platform/display/graphics/KittyImages.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/UserScreenText.h"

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

PictureScreen::PictureScreen(graphics::Protocol protocol, int outputFd, int cellWidth,
                             int cellHeight)
    : protocol_(protocol),
      outputFd_(outputFd),
      cellWidth_(cellWidth),
      cellHeight_(cellHeight),
      updates_(protocol, kVgaPalette, kCellWidth, kCellHeight),
      pixels_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight),
      picture_(kPictureWidth, kPictureHeight) {}

graphics::TerminalGeometry PictureScreen::Geometry(int columns, int rows) const {
  int usedRows = protocol_ == graphics::Protocol::kSixel ? rows - 1 : rows;
  return {.columns = columns, .rows = usedRows, .cellWidth = cellWidth_, .cellHeight = cellHeight_};
}

bool PictureScreen::Fits(int columns, int rows) const {
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return false;
  return graphics::FitPicture(kPictureWidth, kPictureHeight, Geometry(columns, rows)).has_value();
}

ScreenPoint PictureScreen::PointAtPixel(int x, int y, int columns, int rows) const {
  if (cellWidth_ <= 0 || cellHeight_ <= 0) return {};
  auto place = graphics::FitPicture(kPictureWidth, kPictureHeight, Geometry(columns, rows));
  if (!place) return {};
  return PointInPicture(x, y, place->scale, place->x, place->y);
}

ScreenPoint PictureScreen::PointAtCell(int column, int row, int columns, int rows) const {
  return PointAtPixel(column * cellWidth_ + cellWidth_ / 2, row * cellHeight_ + cellHeight_ / 2,
                      columns, rows);
}

void PictureScreen::Show(const ScreenState& screen, BlinkPhase phase, int columns, int rows) {
  BlinkPhase visible = screen.Visible(phase);
  if (shown_ && shown_->phase == visible && shown_->screen == screen) return;
  RenderScreen(screen, visible, pixels_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    picture_.pixels[i] = kIndexOfKey[ColourKey(pixels_[i])];
  }
  std::string bytes = updates_.Update(picture_, Geometry(columns, rows));
  if (!bytes.empty()) WriteAll(outputFd_, bytes);
  shown_ = Frame{.screen = screen, .phase = visible};
}

void PictureScreen::Forget() {
  updates_.Forget();
  shown_.reset();
}

void PictureScreen::Resized() {
  graphics::CellPixels cell = graphics::CellSize({}, outputFd_);
  if (cell.width > 0 && cell.height > 0) {
    cellWidth_ = cell.width;
    cellHeight_ = cell.height;
  }
  // The images stand where the old size put them: off with them, whether
  // the picture comes back at the new size or text takes over.
  std::string remove = updates_.RemoveAll();
  if (!remove.empty()) WriteAll(outputFd_, remove);
  Forget();
}

std::string PictureScreen::RemoveAll() {
  shown_.reset();
  return updates_.RemoveAll();
}

std::string PictureScreen::LeavingBytes() const {
  return protocol_ == graphics::Protocol::kKitty ? graphics::KittyDeleteAll() : std::string();
}

std::unique_ptr<PictureScreen> StartPictureScreen(int inputFd, int outputFd, std::string& typed) {
  std::optional<graphics::GraphicsMode> forced =
      graphics::ForcedGraphicsMode(std::getenv("ZNAKOPIS_GRAPHICS"));
  if (forced == graphics::GraphicsMode::kText) return nullptr;
  const char* term = std::getenv("TERM");
  // The console prints what it does not understand, and shows no pixels.
  if (!forced &&
      (IsLinuxConsole(inputFd) || std::string_view(term ? term : "").starts_with("linux"))) {
    return nullptr;
  }
  bool multiplexer = graphics::InsideMultiplexer(std::getenv("TMUX"), std::getenv("STY"), term);
  graphics::ProbeResult probe = graphics::ProbeTerminal(inputFd, outputFd, !multiplexer);
  typed += probe.typed;
  graphics::GraphicsMode mode = graphics::ChooseGraphicsMode(forced, multiplexer, probe.answers);
  if (mode == graphics::GraphicsMode::kText) return nullptr;
  graphics::CellPixels cell = graphics::CellSize(probe.answers, outputFd);
  auto protocol = mode == graphics::GraphicsMode::kKitty ? graphics::Protocol::kKitty
                                                         : graphics::Protocol::kSixel;
  return std::make_unique<PictureScreen>(protocol, outputFd, cell.width, cell.height);
}

}  // namespace platform::display::terminal
