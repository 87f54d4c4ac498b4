// What to send so that a graphics terminal shows a new picture, sending only
// the parts that changed.
//
// The picture (the emulated screen at its own size) is laid into the
// terminal's pixel area enlarged by the largest whole factor that fits,
// centred, with black around it (FitPicture). It is compared with the last
// one sent block by block (a block is one character cell of the emulated
// screen), and only changed blocks go out again:
//   kitty: the picture is cut into tiles of one block row by kTileBlocks
//          blocks, each an image with its own id; a changed tile is sent again
//          under its id, which replaces it. A stretched black pixel below them
//          is the black around the picture.
//   sixel: the changed blocks of each block row, joined where they lie close,
//          become one sixel image, widened to whole terminal cells (sixel
//          images start at the cursor's cell, and a terminal may replace
//          every cell an image touches, as mlterm does); rows whose spans
//          are alike go as one image. The first picture covers the terminal's
//          whole pixel area, black around it included. No image is larger
//          than the terminal's limit (SixelLimit): a larger one goes in
//          pieces of whole cells. xterm keeps only kSixelImagesKept images
//          and paints its window again from them (an expose): before more
//          images would be out since the last whole picture, the whole
//          picture goes again, after a scroll that takes every image before
//          it off the screen (unless the whole picture itself takes more
//          images than that).
//
// The terminal's cell size comes from outside: a geometry whose pixel area
// is beyond any real display (kLargestPixelSide), or whose cells cannot hold
// a piece within the sixel limit, fits no picture, and the caller shows text.
//
// Call order: Update for every frame (the first one after construction,
// Forget or a new geometry sends everything), Forget whenever the terminal
// showed something else in between, RemoveAll when the pictures go.
// The caller writes the bytes, cursor positions included, as they come, and
// keeps the terminal's own cursor hidden.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/graphics/IndexedPicture.h"

namespace platform::display::graphics {

enum class Protocol { kKitty, kSixel };

// The longest side of a pixel area that a real display has (8K is 7680
// wide), and the largest enlargement: 720x400 at 8 is 5760x3200.
inline constexpr int kLargestPixelSide = 8192;
inline constexpr int kLargestScale = 8;

// The terminal's text grid and the pixel size of one of its cells.
struct TerminalGeometry {
  int columns = 0;
  int rows = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  bool operator==(const TerminalGeometry&) const = default;
  // Every field positive and the pixel area within kLargestPixelSide; only
  // then are PixelWidth and PixelHeight meaningful.
  bool Real() const;
  int PixelWidth() const { return columns * cellWidth; }
  int PixelHeight() const { return rows * cellHeight; }
};

// The sixel images xterm keeps. A new one takes the place of the kept image
// highest on the screen, however much newer ones cover it, and xterm paints
// its window again from what it keeps: a window exposed after more images
// would lose parts of the picture. An image scrolled off the top is higher
// than any on the screen, so it is the one that goes.
inline constexpr int kSixelImagesKept = 16;

// The largest sixel image the terminal shows; xterm drops larger ones
// whole. 1000x1000 is xterm's default, kept where the terminal does not say.
struct SixelLimit {
  int width = 1000;
  int height = 1000;
  bool operator==(const SixelLimit&) const = default;
};

// The largest whole enlargement (at most kLargestScale) of a width x height
// picture that fits the terminal, centred; nothing when not even the
// picture's own size fits, or the terminal is no real one.
std::optional<Placement> FitPicture(int width, int height, const TerminalGeometry& terminal);

// The widest and the tallest piece of whole cells within the limit (zero
// when not even one cell is).
struct CellPiece {
  int width = 0;
  int height = 0;
};
CellPiece LargestSixelPiece(const TerminalGeometry& terminal, const SixelLimit& limit);

class PictureUpdates {
 public:
  // Blocks of one kitty tile along a block row.
  static constexpr int kTileBlocks = 10;

  // blockWidth x blockHeight: the picture's cells, the unit of comparison.
  PictureUpdates(Protocol protocol, const Palette& palette, int blockWidth, int blockHeight,
                 SixelLimit limit = {});

  // Whether the picture can be shown on the terminal at all.
  bool Fits(int width, int height, const TerminalGeometry& terminal) const;

  // The bytes that make the terminal show `picture`; empty when nothing
  // changed. The picture must fit the terminal (FitPicture).
  std::string Update(const IndexedPicture& picture, const TerminalGeometry& terminal);

  // The terminal no longer shows the last picture: the next Update sends
  // everything.
  void Forget();

  // Bytes that take every image off the screen (kitty; sixel images are
  // text-screen pixels, which clearing the screen removes). Forgets too.
  std::string RemoveAll();

 private:
  std::vector<bool> ChangedBlocks(const IndexedPicture& picture) const;
  std::string KittyUpdate(const IndexedPicture& picture, const std::vector<bool>& changed,
                          bool everything);
  std::string SixelUpdate(const IndexedPicture& picture, const std::vector<bool>& changed,
                          bool everything);
  PixelRect SixelWholeArea() const;
  std::string SixelWhole(const IndexedPicture& picture);
  std::optional<PixelRect> SixelArea(PixelRect rect) const;
  int SixelPieceCount(PixelRect area) const;
  std::string SixelPieces(const IndexedPicture& picture, PixelRect area) const;

  Protocol protocol_;
  Palette palette_;
  int blockWidth_;
  int blockHeight_;
  SixelLimit limit_;
  // What the terminal shows now: the picture, the geometry and the placement.
  std::optional<IndexedPicture> shown_;
  TerminalGeometry terminal_;
  Placement placement_;
  // Sixel images sent since the last whole picture, itself included.
  int sixelImagesOut_ = 0;
};

}  // namespace platform::display::graphics
