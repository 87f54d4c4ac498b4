// The software picture: every pixel follows the visible page's cells and the
// font memory, with the VGA's ninth column, blink and cursor rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/ScreenRenderer.h"
#include "platform/machine/Console.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VgaPicture.h"

namespace platform::display {
namespace {

using testing_support::TestWorld;
using vga_picture::DistinctFont;
using vga_picture::VgaPixel;

// The picture as the window shows it: the renderer's colour numbers through
// the VGA palette.
std::vector<std::uint32_t> Render(const machine::Pc& pc, BlinkPhase phase = {}) {
  // Both buffers get their full size, one element per pixel, before the calls that fill them.
  std::vector<std::uint8_t> numbers(kPictureWidth * kPictureHeight);
  RenderScreen(CaptureScreen(pc), phase, numbers);
  std::vector<std::uint32_t> pixels(numbers.size());
  ApplyVgaPalette(numbers, pixels);
  return pixels;
}

std::uint32_t At(const std::vector<std::uint32_t>& pixels, int row, int column, int x, int y) {
  return pixels[((row - 1) * 16 + y) * kPictureWidth + (column - 1) * 9 + x];
}

// Fills a page with every code in many colours through the console, the way
// the editor draws its screens.
void FillPage(machine::Pc& pc, int page) {
  machine::Console& console = pc.GetConsole();
  // The first argument is the page written to, the second the page shown.
  console.SelectPages(page, page);
  // The cursor stays hidden, so it cannot cover pixels in the tests that compare whole pictures.
  console.Locate(1, 1, false);
  for (int row = 1; row <= 25; ++row) {
    console.SetColour(row % 16, row % 8);
    std::string text;
    // The codes run on from row to row, starting with 81 at row 1, column 1. The 2000 cells pass
    // through all 256 codes more than seven times.
    for (int column = 1; column <= 80; ++column)
      text += static_cast<char>((row * 80 + column) % 256);
    // Placing each row anew keeps it independent of where the previous write left the cursor.
    console.Locate(row, 1);
    console.Write(text);
  }
}

TEST(ScreenRenderer, EveryPixelFollowsTheCellsAndTheFontMemory) {
  TestWorld w;
  w.pc.LoadFont(0, DistinctFont());
  FillPage(w.pc, 1);
  // Hides the cursor without naming a position. VgaPixel works from glyph, code and attribute
  // alone, so a cursor in the picture would count as mismatches.
  w.pc.GetConsole().Locate(std::nullopt, std::nullopt, false);
  std::vector<std::uint32_t> pixels = Render(w.pc);
  int mismatches = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Code and attribute are read back from the page, so the expectation holds whatever the
      // console made of control codes in the text.
      std::uint8_t code = w.pc.CellCharacter(1, row, column);
      std::uint8_t attribute = w.pc.CellAttribute(1, row, column);
      // Glyphs lie `kFontSlot` bytes apart in font memory, and the picture uses the first 16 of
      // them, one per scan line.
      const std::uint8_t* glyph = &w.pc.FontMemory()[code * machine::Pc::kFontSlot];
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          // Counting gives one result for 25 * 80 * 16 * 9 = 288,000 pixels instead of a failure
          // message for each.
          if (At(pixels, row, column, x, y) != VgaPixel(glyph, code, attribute, x, y)) ++mismatches;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ScreenRenderer, ShowsTheVisiblePageNotTheActiveOne) {
  TestWorld w;
  w.pc.LoadFont(0, DistinctFont());
  FillPage(w.pc, 1);
  std::vector<std::uint32_t> pageOne = Render(w.pc);
  // Page 2 becomes the active page while page 1 stays visible, so the colour change and Clear()
  // below must leave the picture as it was.
  w.pc.GetConsole().SelectPages(2, 1);
  w.pc.GetConsole().SetColour(15, 4);
  w.pc.GetConsole().Clear();
  EXPECT_EQ(Render(w.pc), pageOne);
}

// The ninth column copies the eighth only for the line-drawing codes.
TEST(ScreenRenderer, NinthColumnRepeatsTheEighthOnlyForC0ToDF) {
  struct Case {
    std::uint8_t code;
    bool repeats;
  };
  // Both edges of the range are tried from both sides: 0xBF and 0xE0 lie just outside, 0xC0 and
  // 0xDF just inside.
  const Case cases[] = {{0xBF, false}, {0xC0, true}, {0xC4, true}, {0xDF, true},
                        {0xE0, false}, {'A', false}, {0x00, false}};
  TestWorld w;
  std::string font(4096, '\0');
  // A solid glyph lights the eighth column on every line, so the ninth shows foreground or
  // background by the rule alone.
  for (const Case& c : cases) font.replace(c.code * 16, 16, 16, '\xFF');  // solid glyphs
  w.pc.LoadFont(0, font);
  for (const Case& c : cases) {
    w.pc.GetConsole().SelectPages(1, 1);
    w.pc.GetConsole().SetColour(14, 1);
    w.pc.GetConsole().Locate(3, 7, false);
    w.pc.GetConsole().Write(std::string(1, static_cast<char>(c.code)));
    std::vector<std::uint32_t> pixels = Render(w.pc);
    for (int y = 0; y < 16; ++y) {
      // x 7 is the eighth column, the source of the copy, and must be lit whatever the code; x 8
      // is the ninth.
      ASSERT_EQ(At(pixels, 3, 7, 7, y), kVgaPalette[14]) << int(c.code);
      ASSERT_EQ(At(pixels, 3, 7, 8, y), c.repeats ? kVgaPalette[14] : kVgaPalette[1])
          << int(c.code);
    }
  }
}

TEST(ScreenRenderer, BlinkingForegroundsVanishInTheOffHalfOnly) {
  TestWorld w;
  std::string solid(4096, '\xFF');
  w.pc.LoadFont(0, solid);
  machine::Console& console = w.pc.GetConsole();
  console.SelectPages(1, 1);
  console.Locate(1, 1, false);
  // Adding 16 to a foreground sets the blink bit, so both letters have colour 12 and differ only
  // in blinking.
  console.SetColour(16 + 12, 2);  // blinking light red on green
  console.Write("B");
  console.SetColour(12, 2);
  console.Write("S");
  for (bool textOn : {true, false}) {
    std::vector<std::uint32_t> pixels = Render(w.pc, {.cursorOn = true, .textOn = textOn});
    // With solid glyphs this pixel belongs to the foreground; in the off half it must take the
    // cell's background, green.
    EXPECT_EQ(At(pixels, 1, 1, 3, 5), textOn ? kVgaPalette[12] : kVgaPalette[2]);
    EXPECT_EQ(At(pixels, 1, 2, 3, 5), kVgaPalette[12]);
  }
}

TEST(ScreenRenderer, BlinkBitIsNoPartOfTheBackground) {
  TestWorld w;  // blank font: every pixel shows the background
  std::uint32_t at = w.pc.CellAddress(1, 10, 10);
  // A cell is its character byte followed by its attribute. In 0xF0 bit 7 is the blink bit and
  // bits 4 to 6 hold the background, 7; taking all four upper bits would give colour 15.
  w.pc.RawMemory().SetByte(at + 1, 0xF0);  // blink, background 7
  w.pc.GetConsole().SelectPages(1, 1);
  std::vector<std::uint32_t> pixels = Render(w.pc);
  EXPECT_EQ(At(pixels, 10, 10, 0, 0), kVgaPalette[7]);
}

// The cursor covers its scan lines (and all nine columns) in the cell's
// foreground colour, and only in the visible half of its blink.
TEST(ScreenRenderer, CursorCoversItsScanLines) {
  struct Case {
    bool visible;
    int start, stop;
    bool cursorOn;
    int firstLit, lastLit;  // -1: no cursor
  };
  // Scan lines past the cell are clipped, so 0 to 31 lights 0 to 15. A start below the stop line,
  // as in 9 to 4, lights none. The last two cases turn off the blink half and the cursor itself.
  const Case cases[] = {
      {true, 8, 8, true, 8, 8},    {true, 0, 8, true, 0, 8},   {true, 6, 7, true, 6, 7},
      {true, 0, 31, true, 0, 15},  {true, 9, 4, true, -1, -1}, {true, 0, 8, false, -1, -1},
      {false, 0, 8, true, -1, -1},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the cursor shape of one from reaching the next.
    TestWorld w;  // blank font
    machine::Console& console = w.pc.GetConsole();
    console.SelectPages(1, 1);
    console.SetColour(10, 1);
    // Clearing after SetColour gives the cells foreground 10 on background 1, the two colours the
    // checks expect.
    console.Clear();
    console.Locate(12, 40, c.visible, c.start, c.stop);
    std::vector<std::uint32_t> pixels = Render(w.pc, {.cursorOn = c.cursorOn, .textOn = true});
    for (int y = 0; y < 16; ++y) {
      bool lit = c.firstLit >= 0 && y >= c.firstLit && y <= c.lastLit;
      for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(At(pixels, 12, 40, x, y), lit ? kVgaPalette[10] : kVgaPalette[1])
            << c.start << ".." << c.stop << " line " << y;
      }
    }
    // The neighbouring cell must stay plain on a line where the cursor is lit, so the cursor may
    // not spill past its nine columns.
    EXPECT_EQ(At(pixels, 12, 41, 0, c.firstLit < 0 ? 0 : c.firstLit), kVgaPalette[1]);
  }
}

TEST(ScreenRenderer, CaptureFoldsBlinkHalvesThatChangeNothing) {
  TestWorld w;
  w.pc.GetConsole().SelectPages(1, 1);
  w.pc.GetConsole().Locate(1, 1, false);
  ScreenState still = CaptureScreen(w.pc);
  BlinkPhase off{.cursorOn = false, .textOn = false};
  // With no cursor and no blinking text the off phase looks no different, so Visible() must fold
  // it into the default phase.
  EXPECT_EQ(still.Visible(off), BlinkPhase{});
  w.pc.GetConsole().SetColour(16 + 7, 0);
  w.pc.GetConsole().Locate(1, 1, true);
  w.pc.GetConsole().Write("x");
  // Now the cursor shows and the text blinks, so both halves matter and the phase must come back
  // unchanged.
  EXPECT_EQ(CaptureScreen(w.pc).Visible(off), off);
}

// A display that keeps its last picture redraws only the block of cells that
// changed: the block holds every changed cell and no more rows or columns
// than they span, and the old picture with that block redrawn is the new
// picture.
TEST(ScreenRenderer, RedrawingTheChangedBlockGivesTheNewPicture) {
  auto at = [](int row, int column) { return static_cast<std::size_t>(row * 80 + column) * 2; };
  TestWorld w;
  w.pc.LoadFont(0, DistinctFont());
  FillPage(w.pc, 1);                      // rows 8 to 15 (7 to 14 from 0) in colours that differ
  w.pc.GetConsole().Locate(10, 4, true);  // the cursor at row 9, column 3 (0-based)
  ScreenState base = CaptureScreen(w.pc);
  base.cells[at(10, 70) + 1] |= 0x80;  // one blinking cell
  // The cells that show the code of cell (7, 7).
  const std::uint8_t code = base.cells[at(7, 7)];
  CellBlock showing{.top = 25, .left = 80, .bottom = -1, .right = -1};
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (base.cells[at(row, column)] != code) continue;
      showing = {.top = std::min(showing.top, row),
                 .left = std::min(showing.left, column),
                 .bottom = std::max(showing.bottom, row),
                 .right = std::max(showing.right, column)};
    }
  }
  struct Case {
    const char* change;
    std::function<void(ScreenState&, BlinkPhase&)> apply;
    std::optional<CellBlock> block;
  };
  auto cell = [](int row, int column) {
    return CellBlock{.top = row, .left = column, .bottom = row, .right = column};
  };
  const std::vector<Case> cases = {
      {"nothing", [](ScreenState&, BlinkPhase&) {}, std::nullopt},
      {"a character", [&](ScreenState& s, BlinkPhase&) { s.cells[at(8, 9)] ^= 0x55; }, cell(8, 9)},
      {"an attribute", [&](ScreenState& s, BlinkPhase&) { s.cells[at(24, 79) + 1] ^= 0x07; },
       cell(24, 79)},
      {"two cells far apart",
       [&](ScreenState& s, BlinkPhase&) {
         s.cells[at(8, 70)] ^= 1;
         s.cells[at(12, 2)] ^= 1;
       },
       CellBlock{.top = 8, .left = 2, .bottom = 12, .right = 70}},
      {"the glyph of a code on the screen",
       [&](ScreenState& s, BlinkPhase&) { s.glyphs[code * 16 + 5] ^= 0x81; }, showing},
      {"the blink bit, in the on half",
       [&](ScreenState& s, BlinkPhase&) { s.cells[at(11, 6) + 1] |= 0x80; }, std::nullopt},
      {"the cursor moved",
       [](ScreenState& s, BlinkPhase&) {
         s.cursorRow = 13;
         s.cursorColumn = 40;
       },
       CellBlock{.top = 9, .left = 3, .bottom = 13, .right = 40}},
      {"the cursor's shape", [](ScreenState& s, BlinkPhase&) { s.cursorStart = 2; }, cell(9, 3)},
      {"the cursor's off half", [](ScreenState&, BlinkPhase& p) { p.cursorOn = false; },
       cell(9, 3)},
      {"the text's off half", [](ScreenState&, BlinkPhase& p) { p.textOn = false; }, cell(10, 70)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ScreenState after = base;
    BlinkPhase phase;
    c.apply(after, phase);
    std::optional<CellBlock> block = ChangedCells(base, {}, after, phase);
    EXPECT_EQ(block, c.block);
    std::vector<std::uint8_t> picture(kPictureWidth * kPictureHeight);
    RenderScreen(base, {}, picture);
    if (block) RenderScreen(after, phase, picture, *block);
    std::vector<std::uint8_t> whole(kPictureWidth * kPictureHeight);
    RenderScreen(after, phase, whole);
    EXPECT_TRUE(picture == whole);
  }
}

}  // namespace
}  // namespace platform::display
