// The graphics encoders and their updates, decoded again: whatever was sent
// since the first picture, the terminal's pixels are exactly the picture laid
// into its pixel area, and only changed parts go out.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "platform/display/graphics/KittyImages.h"
#include "platform/display/graphics/PictureUpdates.h"
#include "tests/platform/display/graphics/GraphicsCanvas.h"

namespace {

using graphics_test::GraphicsCanvas;
using platform::display::graphics::FitPicture;
using platform::display::graphics::IndexedPicture;
using platform::display::graphics::Palette;
using platform::display::graphics::PictureUpdates;
using platform::display::graphics::PixelRect;
using platform::display::graphics::Placement;
using platform::display::graphics::Protocol;
using platform::display::graphics::Sample;
using platform::display::graphics::TerminalGeometry;

constexpr Palette kPalette = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};
constexpr int kCellW = 9;
constexpr int kCellH = 16;

// Paints one 9x16 cell with a glyph of random rows in two colours.
void PaintCell(IndexedPicture& picture, int row, int column, std::mt19937& random) {
  std::uint8_t fg = random() % 16, bg = random() % 8;
  for (int y = 0; y < kCellH; ++y) {
    unsigned bits = random();
    for (int x = 0; x < kCellW; ++x) {
      picture.pixels[(row * kCellH + y) * picture.width + column * kCellW + x] =
          (bits >> x) & 1 ? fg : bg;
    }
  }
}

IndexedPicture Screen(unsigned seed) {
  IndexedPicture picture(80 * kCellW, 25 * kCellH);
  std::mt19937 random(seed);
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) PaintCell(picture, row, column, random);
  return picture;
}

// What the terminal should show: the picture where FitPicture puts it.
IndexedPicture Expected(const IndexedPicture& picture, const TerminalGeometry& terminal) {
  Placement placement = *FitPicture(picture.width, picture.height, terminal);
  return Sample(picture, placement, {0, 0, terminal.PixelWidth(), terminal.PixelHeight()});
}

int CountImages(const std::string& bytes) {
  std::regex start("\x1b_Ga=T|\x1bP");
  return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), start),
                                        std::sregex_iterator()));
}

struct Case {
  const char* name;
  Protocol protocol;
  TerminalGeometry terminal;
};

// Terminals: exactly 720x400; 6x13 cells leaving odd margins; 10x20 cells,
// large enough for twice the size.
const Case kCases[] = {
    {"KittyExact", Protocol::kKitty, {80, 25, 9, 16}},
    {"KittyOddCells", Protocol::kKitty, {130, 34, 6, 13}},
    {"KittyDouble", Protocol::kKitty, {150, 42, 10, 20}},
    {"SixelExact", Protocol::kSixel, {80, 25, 9, 16}},
    {"SixelOddCells", Protocol::kSixel, {130, 34, 6, 13}},
    {"SixelDouble", Protocol::kSixel, {150, 42, 10, 20}},
};

class PictureUpdatesTest : public testing::TestWithParam<Case> {};

TEST_P(PictureUpdatesTest, WholeScreenThenChangedCellsDecodeToThePicture) {
  const Case& c = GetParam();
  PictureUpdates updates(c.protocol, kPalette, kCellW, kCellH);
  GraphicsCanvas canvas(c.terminal, kPalette);
  IndexedPicture picture = Screen(1);
  canvas.Apply(updates.Update(picture, c.terminal));
  ASSERT_EQ(canvas.Pixels(), Expected(picture, c.terminal)) << "whole screen";

  EXPECT_EQ(updates.Update(picture, c.terminal), "") << "nothing changed";

  // One changed cell goes as one image.
  std::mt19937 random(7);
  PaintCell(picture, 12, 41, random);
  std::string one = updates.Update(picture, c.terminal);
  EXPECT_EQ(CountImages(one), 1);
  canvas.Apply(one);
  ASSERT_EQ(canvas.Pixels(), Expected(picture, c.terminal)) << "one cell";

  // A changed band of cells on three rows and two far apart cells elsewhere.
  for (int row = 3; row < 6; ++row)
    for (int column = 20; column < 60; ++column) PaintCell(picture, row, column, random);
  PaintCell(picture, 24, 0, random);
  PaintCell(picture, 24, 79, random);
  canvas.Apply(updates.Update(picture, c.terminal));
  ASSERT_EQ(canvas.Pixels(), Expected(picture, c.terminal)) << "band";
}

TEST_P(PictureUpdatesTest, ResizeSendsEverythingAgainForTheNewSize) {
  const Case& c = GetParam();
  PictureUpdates updates(c.protocol, kPalette, kCellW, kCellH);
  IndexedPicture picture = Screen(2);
  GraphicsCanvas before(c.terminal, kPalette);
  before.Apply(updates.Update(picture, c.terminal));
  TerminalGeometry larger = c.terminal;
  larger.columns += 7;
  larger.rows += 3;
  // The caller clears the screen of a resized terminal; kitty's images are
  // taken away by the update itself.
  GraphicsCanvas after(larger, kPalette);
  after.Apply(updates.Update(picture, larger));
  EXPECT_EQ(after.Pixels(), Expected(picture, larger));
}

TEST_P(PictureUpdatesTest, ForgetSendsEverythingAndRemoveAllClears) {
  const Case& c = GetParam();
  PictureUpdates updates(c.protocol, kPalette, kCellW, kCellH);
  IndexedPicture picture = Screen(3);
  updates.Update(picture, c.terminal);
  updates.Forget();
  GraphicsCanvas canvas(c.terminal, kPalette);
  canvas.Apply(updates.Update(picture, c.terminal));
  EXPECT_EQ(canvas.Pixels(), Expected(picture, c.terminal));
  canvas.Apply(updates.RemoveAll());
  if (c.protocol == Protocol::kKitty) {
    EXPECT_TRUE(std::all_of(canvas.Pixels().pixels.begin(), canvas.Pixels().pixels.end(),
                            [](std::uint8_t p) { return p == GraphicsCanvas::kUntouched; }));
  }
  EXPECT_EQ(updates.RemoveAll(), "") << "nothing left to remove";
}

INSTANTIATE_TEST_SUITE_P(Terminals, PictureUpdatesTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Change after change, each a cell or two somewhere: a window painted anew
// from the images xterm keeps still shows the whole picture.
TEST(SixelImagesKept, AWindowPaintedFromThemShowsThePictureAfterManyChanges) {
  for (const Case& c : kCases) {
    if (c.protocol != Protocol::kSixel) continue;
    SCOPED_TRACE(c.name);
    PictureUpdates updates(c.protocol, kPalette, kCellW, kCellH);
    GraphicsCanvas canvas(c.terminal, kPalette);
    IndexedPicture picture = Screen(5);
    std::mt19937 random(11);
    for (int change = 0; change < 60; ++change) {
      for (int cells = 0; cells <= change % 2; ++cells) {
        PaintCell(picture, static_cast<int>(random() % 25), static_cast<int>(random() % 80),
                  random);
      }
      canvas.Apply(updates.Update(picture, c.terminal));
      ASSERT_EQ(canvas.Repainted(), Expected(picture, c.terminal)) << "after change " << change;
    }
  }
}

// A terminal whose largest image is so small that the whole picture takes
// more images than xterm keeps: no update sends it all again, a changed cell
// still goes alone.
TEST(SixelImagesKept, APictureOfMorePiecesThanKeptGetsItsChangesAlone) {
  const TerminalGeometry terminal{80, 25, 9, 16};
  PictureUpdates updates(Protocol::kSixel, kPalette, kCellW, kCellH, {.width = 99, .height = 96});
  GraphicsCanvas canvas(terminal, kPalette);
  IndexedPicture picture = Screen(6);
  const std::string first = updates.Update(picture, terminal);
  ASSERT_GT(CountImages(first), platform::display::graphics::kSixelImagesKept);
  canvas.Apply(first);
  std::mt19937 random(13);
  for (int change = 0; change < 40; ++change) {
    PaintCell(picture, static_cast<int>(random() % 25), static_cast<int>(random() % 80), random);
    const std::string update = updates.Update(picture, terminal);
    ASSERT_EQ(CountImages(update), 1) << "change " << change;
    canvas.Apply(update);
  }
  EXPECT_EQ(canvas.Pixels(), Expected(picture, terminal));
}

TEST(KittyImagesTest, LargeImageGoesInChunksOfAtMost4096) {
  // Noise, which zlib cannot shrink much.
  IndexedPicture noise(200, 100);
  std::mt19937 random(4);
  for (auto& pixel : noise.pixels) pixel = random() % 16;
  std::string bytes = platform::display::graphics::KittyShowImage(noise, kPalette, 9, 3, 5);
  TerminalGeometry terminal{30, 10, 8, 16};
  GraphicsCanvas canvas(terminal, kPalette);
  canvas.Apply(bytes);
  EXPECT_EQ(Sample(canvas.Pixels(), {-3, -5, 1}, {0, 0, 200, 100}), noise);
  int chunks = 0;
  for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
       at = bytes.find("\x1b_G", at + 1)) {
    std::size_t payload = bytes.find(';', at) + 1;
    EXPECT_LE(bytes.find("\x1b\\", at) - payload, 4096u);
    ++chunks;
  }
  EXPECT_GE(chunks, 3);
}

TEST(FitPictureTest, LargestWholeFactorCentred) {
  struct Fit {
    TerminalGeometry terminal;
    std::optional<Placement> placement;
  };
  const Fit fits[] = {
      {{80, 25, 9, 16}, Placement{0, 0, 1}},
      {{79, 25, 9, 16}, std::nullopt},            // one column short
      {{80, 24, 9, 16}, std::nullopt},            // one row short
      {{130, 34, 6, 13}, Placement{30, 21, 1}},   // 780x442
      {{150, 42, 10, 20}, Placement{30, 20, 2}},  // 1500x840: twice fits
      {{300, 100, 10, 20}, Placement{60, 200, 4}},
  };
  for (const Fit& fit : fits) {
    EXPECT_EQ(FitPicture(720, 400, fit.terminal), fit.placement)
        << fit.terminal.columns << "x" << fit.terminal.rows;
  }
}

// A terminal that replaces every cell an image touches (mlterm) shows the
// same as one that blends, when each image covers whole cells; and none may
// be larger than the terminal shows.
TEST(SixelPieces, EveryImageCoversWholeCellsWithinTheLimit) {
  struct PieceCase {
    TerminalGeometry terminal;
    platform::display::graphics::SixelLimit limit;
  };
  const PieceCase cases[] = {
      {{130, 34, 6, 13}, {}}, {{90, 30, 9, 20}, {}},           {{160, 50, 10, 22}, {}},
      {{110, 30, 7, 15}, {}}, {{160, 50, 10, 22}, {600, 400}}, {{110, 30, 7, 15}, {4096, 4096}},
  };
  for (const PieceCase& c : cases) {
    const TerminalGeometry& t = c.terminal;
    SCOPED_TRACE(std::to_string(t.cellWidth) + "x" + std::to_string(t.cellHeight) + ", limit " +
                 std::to_string(c.limit.width));
    PictureUpdates updates(Protocol::kSixel, kPalette, kCellW, kCellH, c.limit);
    GraphicsCanvas canvas(t, kPalette);
    IndexedPicture picture = Screen(5);
    canvas.Apply(updates.Update(picture, t));
    std::mt19937 random(9);
    for (int column = 10; column < 13; ++column) PaintCell(picture, 7, column, random);
    PaintCell(picture, 24, 79, random);
    canvas.Apply(updates.Update(picture, t));
    ASSERT_EQ(canvas.Pixels(), Expected(picture, t));
    ASSERT_GE(canvas.SixelImages().size(), 3u);
    for (const PixelRect& image : canvas.SixelImages()) {
      EXPECT_EQ(image.x % t.cellWidth, 0);
      EXPECT_EQ(image.y % t.cellHeight, 0);
      EXPECT_EQ(image.width % t.cellWidth, 0) << image.x << "," << image.y;
      EXPECT_EQ(image.height % t.cellHeight, 0) << image.x << "," << image.y;
      EXPECT_LE(image.width, c.limit.width);
      EXPECT_LE(image.height, c.limit.height);
    }
  }
}

// Cells from the terminal may be anything: past what a real display holds,
// or beyond what int can multiply, there is no picture (text stands in).
TEST(FitPictureTest, NoPictureForCellsNoRealDisplayHas) {
  const TerminalGeometry absurd[] = {
      {80, 25, 3000, 2000},           {80, 25, 2147483647, 16}, {80, 25, 9, 2147483647},
      {65535, 65535, 100000, 100000}, {80, 25, 0, 16},          {80, 25, -9, -16},
  };
  for (const TerminalGeometry& t : absurd) {
    SCOPED_TRACE(std::to_string(t.cellWidth) + "x" + std::to_string(t.cellHeight));
    EXPECT_FALSE(FitPicture(720, 400, t).has_value());
    EXPECT_FALSE(PictureUpdates(Protocol::kKitty, kPalette, kCellW, kCellH).Fits(720, 400, t));
  }
  // A real 8K display: at most eight times the picture, centred.
  EXPECT_EQ(FitPicture(720, 400, {240, 67, 32, 64}), (Placement{960, 544, 8}));
  // Cells larger than the sixel limit can hold no piece.
  EXPECT_FALSE(PictureUpdates(Protocol::kSixel, kPalette, kCellW, kCellH, {100, 100})
                   .Fits(720, 400, {20, 10, 120, 60}));
}

}  // namespace
