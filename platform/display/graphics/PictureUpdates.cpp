/*
 * Turns each new picture into the bytes that bring the terminal from the last picture to this one.
 * Update places the picture, decides between a full send and the changed blocks, and passes a
 * block map to KittyUpdate or SixelUpdate; both cut their pixels from the whole picture with
 * Sample. The remembered picture, geometry and placement are what the next frame is compared
 * against, so they must match what the terminal really shows. The sixel path also counts the
 * images it has sent, to know when a whole picture is due.
 */
#include "platform/display/graphics/PictureUpdates.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/display/graphics/KittyImages.h"
#include "platform/display/graphics/SixelImages.h"

namespace platform::display::graphics {

namespace {

// The id of the stretched black pixel; tiles follow it.
constexpr std::uint32_t kBackdropId = 1;
constexpr std::uint32_t kFirstTileId = 2;
// Changed blocks of a row this close together are sent as one sixel image:
// a few unchanged blocks cost less than another image's header and palette.
constexpr int kSixelJoinGap = 4;

// Takes cells counted from 0, while the terminal counts from 1: column 0, row 0 becomes "1;1".
std::string MoveTo(int column, int row) {
  return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// Blocks [first, last) of rows topRow .. topRow+rowCount-1.
struct Span {
  int first;
  int last;
  int topRow;
  int rowCount;
};

// The changed blocks of one row as spans, close ones joined.
std::vector<Span> ChangedSpansOfRow(const std::vector<bool>& changed, int row, int columns) {
  std::vector<Span> spans;
  for (int column = 0; column < columns; ++column) {
    if (!changed[static_cast<std::size_t>(row) * columns + column]) continue;
    // `last` is one past the span, so the difference is the number of unchanged blocks between.
    // With blocks 2 and 7 changed it is 7 - 3 = 4 and they join as [2, 8); with 2 and 8 it is 5
    // and a new span starts.
    if (!spans.empty() && column - spans.back().last <= kSixelJoinGap) {
      spans.back().last = column + 1;
    } else {
      spans.push_back({column, column + 1, row, 1});
    }
  }
  return spans;
}

// Leaves topRow and rowCount out of the comparison, since the spans above may already have grown
// over several rows.
bool SameColumns(const std::vector<Span>& a, const std::vector<Span>& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](const Span& x, const Span& y) {
           return x.first == y.first && x.last == y.last;
         });
}

// The changed blocks of a picture of rows x columns blocks as spans; a row
// whose spans are those of the row above extends them downwards.
std::vector<Span> ChangedSpans(const std::vector<bool>& changed, int rows, int columns) {
  std::vector<Span> spans;
  // Spans still open to growth; they reach `spans` only when a row differs from them. A row
  // without changes closes them too, so equal spans on both sides of it stay separate.
  std::vector<Span> previousRow;
  for (int row = 0; row < rows; ++row) {
    std::vector<Span> thisRow = ChangedSpansOfRow(changed, row, columns);
    if (!thisRow.empty() && SameColumns(thisRow, previousRow)) {
      for (Span& span : previousRow) ++span.rowCount;
    } else {
      spans.insert(spans.end(), previousRow.begin(), previousRow.end());
      previousRow = std::move(thisRow);
    }
  }
  // The spans open at the last row have had no later row to close them.
  spans.insert(spans.end(), previousRow.begin(), previousRow.end());
  return spans;
}

}  // namespace

bool TerminalGeometry::Real() const {
  if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) return false;
  // In 64 bits: the factors come from the terminal and may be anything.
  return std::int64_t{columns} * cellWidth <= kLargestPixelSide &&
         std::int64_t{rows} * cellHeight <= kLargestPixelSide;
}

std::optional<Placement> FitPicture(int width, int height, const TerminalGeometry& terminal) {
  if (width <= 0 || height <= 0 || !terminal.Real()) return std::nullopt;
  // The tighter side decides. For 720x400 in 1920x1080 pixels both quotients are 2, so the picture
  // takes 1440x800 and lies at x = 240, y = 140. A quotient of 0 means that it does not fit even
  // at its own size.
  int scale =
      std::min({terminal.PixelWidth() / width, terminal.PixelHeight() / height, kLargestScale});
  if (scale < 1) return std::nullopt;
  return Placement{.x = (terminal.PixelWidth() - width * scale) / 2,
                   .y = (terminal.PixelHeight() - height * scale) / 2,
                   .scale = scale};
}

CellPiece LargestSixelPiece(const TerminalGeometry& terminal, const SixelLimit& limit) {
  if (!terminal.Real() || limit.width <= 0 || limit.height <= 0) return {};
  // Dividing first rounds down to whole cells: a limit of 1000 with cells of 9x18 gives 999x990. A
  // cell larger than the limit gives 0.
  return {.width = limit.width / terminal.cellWidth * terminal.cellWidth,
          .height = limit.height / terminal.cellHeight * terminal.cellHeight};
}

PictureUpdates::PictureUpdates(Protocol protocol, const Palette& palette, int blockWidth,
                               int blockHeight, SixelLimit limit)
    : protocol_(protocol),
      palette_(palette),
      blockWidth_(blockWidth),
      blockHeight_(blockHeight),
      limit_(limit) {}

bool PictureUpdates::Fits(int width, int height, const TerminalGeometry& terminal) const {
  if (!FitPicture(width, height, terminal)) return false;
  if (protocol_ == Protocol::kKitty) return true;
  // A zero piece must be refused here: SixelPieceCount divides by its sides and SixelPieces steps
  // by them.
  CellPiece piece = LargestSixelPiece(terminal, limit_);
  return piece.width > 0 && piece.height > 0;
}

void PictureUpdates::Forget() {
  shown_.reset();
}

std::string PictureUpdates::RemoveAll() {
  // Read before Forget, which clears the picture this depends on.
  bool kittyShown = shown_ && protocol_ == Protocol::kKitty;
  Forget();
  return kittyShown ? KittyDeleteAll() : std::string();
}

// Needs a remembered picture of the same size, which Update makes sure of before calling. Only
// whole blocks are compared; pixels left over at the right or bottom edge mark nothing.
std::vector<bool> PictureUpdates::ChangedBlocks(const IndexedPicture& picture) const {
  int columns = picture.width / blockWidth_;
  int rows = picture.height / blockHeight_;
  std::vector<bool> changed(static_cast<std::size_t>(columns) * rows, false);
  for (int y = 0; y < rows * blockHeight_; ++y) {
    const std::uint8_t* now = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
    const std::uint8_t* was = shown_->pixels.data() + static_cast<std::size_t>(y) * picture.width;
    // Most work is saved here: an equal pixel line needs no look at its blocks.
    if (std::memcmp(now, was, picture.width) == 0) continue;
    for (int column = 0; column < columns; ++column) {
      int x = column * blockWidth_;
      if (std::memcmp(now + x, was + x, blockWidth_) != 0) {
        changed[static_cast<std::size_t>(y / blockHeight_) * columns + column] = true;
      }
    }
  }
  return changed;
}

std::string PictureUpdates::Update(const IndexedPicture& picture,
                                   const TerminalGeometry& terminal) {
  std::optional<Placement> placement = FitPicture(picture.width, picture.height, terminal);
  if (!placement || !Fits(picture.width, picture.height, terminal)) return {};
  // The test for a remembered picture comes first, because the size tests at the end read it.
  bool everything = !shown_ || terminal != terminal_ || *placement != placement_ ||
                    shown_->width != picture.width || shown_->height != picture.height;
  std::vector<bool> changed;
  if (everything) {
    changed.assign(
        static_cast<std::size_t>(picture.width / blockWidth_) * (picture.height / blockHeight_),
        true);
  } else {
    changed = ChangedBlocks(picture);
    if (std::find(changed.begin(), changed.end(), true) == changed.end()) return {};
  }
  // Stored before the bytes are built, since both update paths read them; the picture is stored
  // only afterwards, because KittyUpdate still asks whether an earlier one was shown.
  terminal_ = terminal;
  placement_ = *placement;
  std::string out = protocol_ == Protocol::kKitty ? KittyUpdate(picture, changed, everything)
                                                  : SixelUpdate(picture, changed, everything);
  shown_ = picture;
  return out;
}

std::string PictureUpdates::KittyUpdate(const IndexedPicture& picture,
                                        const std::vector<bool>& changed, bool everything) {
  std::string out;
  if (everything) {
    // Images of an earlier geometry would stay beside the new ones.
    if (shown_) out += KittyDeleteAll();
    out += MoveTo(0, 0);
    out += KittyShowBackdrop(kBackdropId, terminal_.columns, terminal_.rows);
  }
  const int columns = picture.width / blockWidth_;
  const int rows = picture.height / blockHeight_;
  // Rounded up, so 85 block columns give 9 tiles, the last one 5 blocks wide.
  const int tilesPerRow = (columns + kTileBlocks - 1) / kTileBlocks;
  const int scale = placement_.scale;
  for (int row = 0; row < rows; ++row) {
    for (int tile = 0; tile < tilesPerRow; ++tile) {
      int first = tile * kTileBlocks;
      int last = std::min(columns, first + kTileBlocks);
      bool dirty = false;
      for (int column = first; column < last && !dirty; ++column) {
        dirty = changed[static_cast<std::size_t>(row) * columns + column];
      }
      if (!dirty) continue;
      PixelRect rect{.x = placement_.x + first * blockWidth_ * scale,
                     .y = placement_.y + row * blockHeight_ * scale,
                     .width = (last - first) * blockWidth_ * scale,
                     .height = blockHeight_ * scale};
      // The cursor reaches only whole cells, and the remainder goes into the image's offsets: x =
      // 245 with cells 10 wide is column 24 and 5 pixels.
      out += MoveTo(rect.x / terminal_.cellWidth, rect.y / terminal_.cellHeight);
      // Depends only on the tile's place, so a later send replaces the same tile. With 8 tiles per
      // row, row 1 and tile 3 give 2 + 8 + 3 = 13. A new picture size would renumber the tiles,
      // but it forces a full send.
      auto id = static_cast<std::uint32_t>(kFirstTileId + row * tilesPerRow + tile);
      out += KittyShowImage(Sample(picture, placement_, rect), palette_, id,
                            rect.x % terminal_.cellWidth, rect.y % terminal_.cellHeight);
    }
  }
  return out;
}

std::optional<PixelRect> PictureUpdates::SixelArea(PixelRect rect) const {
  // Out to the cells the rectangle touches, inside the terminal.
  const int cellWidth = terminal_.cellWidth, cellHeight = terminal_.cellHeight;
  // The near edges round down and the far edges up. With cells 10 wide, x = 276 and width 90
  // become 270 to 370. The added margin is later filled from the picture itself, so neighbouring
  // blocks are not blackened.
  int x0 = std::max(0, rect.x) / cellWidth * cellWidth;
  int y0 = std::max(0, rect.y) / cellHeight * cellHeight;
  int x1 = std::min((rect.x + rect.width + cellWidth - 1) / cellWidth * cellWidth,
                    terminal_.PixelWidth());
  int y1 = std::min((rect.y + rect.height + cellHeight - 1) / cellHeight * cellHeight,
                    terminal_.PixelHeight());
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return PixelRect{.x = x0, .y = y0, .width = x1 - x0, .height = y1 - y0};
}

// Must agree with the steps of SixelPieces, as the image count relies on it. Both sides round up:
// 1920x1080 in pieces of 1000x1000 takes 2 x 2 = 4 images.
int PictureUpdates::SixelPieceCount(PixelRect area) const {
  const CellPiece piece = LargestSixelPiece(terminal_, limit_);
  return ((area.width + piece.width - 1) / piece.width) *
         ((area.height + piece.height - 1) / piece.height);
}

std::string PictureUpdates::SixelPieces(const IndexedPicture& picture, PixelRect area) const {
  const CellPiece piece = LargestSixelPiece(terminal_, limit_);
  std::string out;
  for (int y = area.y; y < area.y + area.height; y += piece.height) {
    for (int x = area.x; x < area.x + area.width; x += piece.width) {
      PixelRect part{.x = x,
                     .y = y,
                     .width = std::min(piece.width, area.x + area.width - x),
                     .height = std::min(piece.height, area.y + area.height - y)};
      // Exact division: the area starts on a cell edge and pieces are whole cells.
      out += MoveTo(x / terminal_.cellWidth, y / terminal_.cellHeight);
      out += EncodeSixel(Sample(picture, placement_, part), palette_);
    }
  }
  return out;
}

PixelRect PictureUpdates::SixelWholeArea() const {
  return {.x = 0, .y = 0, .width = terminal_.PixelWidth(), .height = terminal_.PixelHeight()};
}

std::string PictureUpdates::SixelWhole(const IndexedPicture& picture) {
  const PixelRect area = SixelWholeArea();
  // Starts the count afresh, since the scroll below removes the earlier images.
  sixelImagesOut_ = SixelPieceCount(area);
  // The terminal's last row is spare: one more than the picture's rows
  // takes every image off the screen.
  return "\x1b[" + std::to_string(terminal_.rows + 1) + "S" + SixelPieces(picture, area);
}

std::string PictureUpdates::SixelUpdate(const IndexedPicture& picture,
                                        const std::vector<bool>& changed, bool everything) {
  if (everything) return SixelWhole(picture);
  const int columns = picture.width / blockWidth_;
  const int rows = picture.height / blockHeight_;
  const int scale = placement_.scale;
  // Areas are collected and counted before anything is encoded, because the total may call for the
  // whole picture instead.
  std::vector<PixelRect> areas;
  int images = 0;
  for (const Span& span : ChangedSpans(changed, rows, columns)) {
    std::optional<PixelRect> area =
        SixelArea({.x = placement_.x + span.first * blockWidth_ * scale,
                   .y = placement_.y + span.topRow * blockHeight_ * scale,
                   .width = (span.last - span.first) * blockWidth_ * scale,
                   .height = span.rowCount * blockHeight_ * scale});
    if (!area) continue;
    areas.push_back(*area);
    images += SixelPieceCount(*area);
  }
  // A whole picture in more pieces than xterm keeps cannot stay whole there
  // anyway: sent again and again, it would only cost its bytes.
  const bool wholeKept = SixelPieceCount(SixelWholeArea()) <= kSixelImagesKept;
  // With 14 images out and 3 more due, 17 passes the 16 kept, so the whole picture goes; reaching
  // exactly 16 is still allowed.
  if (wholeKept && sixelImagesOut_ + images > kSixelImagesKept) return SixelWhole(picture);
  sixelImagesOut_ += images;
  std::string out;
  for (const PixelRect& area : areas) out += SixelPieces(picture, area);
  return out;
}

}  // namespace platform::display::graphics
