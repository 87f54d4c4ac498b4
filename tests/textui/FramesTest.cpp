// Boxes, outlines, shadows and the growing animation, checked as screen cells
// of the page the editor draws on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/Errors.h"
#include "tests/support/RecordingWorld.h"
#include "textui/Frames.h"

namespace {

using testing_support::RecordingWorld;
using testing_support::Snapshot;

constexpr char kTL = '\xC9', kH = '\xCD', kTR = '\xBB', kV = '\xBA', kBR = '\xBC', kBL = '\xC8';

class FramesTest : public ::testing::Test {
 protected:
  FramesTest() { w.pc.GetConsole().SelectPages(1, 1); }

  // Fills the page with a pattern of letters in white on blue.
  void FillScreen() {
    platform::machine::Console& console = w.pc.GetConsole();
    console.SetColour(15, 1);
    for (int row = 1; row <= 25; ++row) {
      console.Locate(row, 1);
      std::string line;
      for (int column = 1; column <= 80; ++column)
        line += static_cast<char>('a' + (row + column) % 26);
      console.Write(line);
    }
  }
  std::string Row(int row, int first, int last) const { return w.Now().Text(row, first, last); }
  int Attr(int row, int column) const { return w.Now().Attr(row, column); }

  RecordingWorld w;
};

textui::BoxArgs Box(int top, int left, int bottom, int right, int fg, int bg, std::string options,
                    std::string frameChars = "") {
  textui::BoxArgs box;
  box.top = top;
  box.left = left;
  box.bottom = bottom;
  box.right = right;
  box.fg = fg;
  box.bg = bg;
  box.options = std::move(options);
  box.frameChars = std::move(frameChars);
  return box;
}

// The outer cells of a box as a string per row: what a frame must look like.
std::vector<std::string> Outline(const Snapshot& shot, int top, int left, int bottom, int right) {
  std::vector<std::string> rows;
  for (int row = top; row <= bottom; ++row) rows.push_back(shot.Text(row, left, right));
  return rows;
}

TEST_F(FramesTest, DrawBoxDrawsDoubleFrameWithBlankInterior) {
  FillScreen();
  textui::BoxArgs box = Box(2, 6, 7, 71, 3, 0, "");
  textui::DrawBox(w.pc, box);

  const Snapshot shot = w.Now();
  const auto rows = Outline(shot, 2, 6, 7, 71);
  EXPECT_EQ(rows[0], kTL + std::string(64, kH) + kTR);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(rows[i], kV + std::string(64, ' ') + kV);
  EXPECT_EQ(rows[5], kBL + std::string(64, kH) + kBR);
  for (int row = 2; row <= 7; ++row)
    for (int column = 6; column <= 71; ++column) ASSERT_EQ(shot.Attr(row, column), 0x03);
  // Nothing outside the box changed; the current colour is the box's.
  EXPECT_EQ(shot.Text(2, 5, 5), "h");
  EXPECT_EQ(shot.Text(8, 6, 6), "o");
  EXPECT_EQ(shot.Attr(2, 72), 0x1F);
  EXPECT_EQ(w.pc.GetConsole().Foreground(), 3);
  EXPECT_EQ(w.pc.GetConsole().Background(), 0);
}

TEST_F(FramesTest, OptionsAndFrameSetsWithTheirWriteBacks) {
  struct Case {
    std::string options, frameChars;
    std::string expectedOptions, expectedFrameChars;
    std::string top, middle, bottom;  // rows of a 3x4 box
  };
  const Case cases[] = {
      {"", "", "", "", "\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
      {"J", "", "j", "", "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
      {"uJ", "123456", "uj", "123456", "1223", "4  4", "6225"},
      // Four caller characters: the last two corners are blanks.
      {"U", "abcd", "u", "abcd  ", "abbc", "d  d", " bb "},
      // Without "u" the caller's characters are not touched.
      {"j", "ab", "j", "ab", "\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("options \"" + c.options + "\"");
    textui::BoxArgs box = Box(10, 20, 12, 23, 7, 0, c.options, c.frameChars);
    textui::DrawBox(w.pc, box);
    EXPECT_EQ(box.options, c.expectedOptions);
    EXPECT_EQ(box.frameChars, c.expectedFrameChars);
    EXPECT_EQ(Outline(w.Now(), 10, 20, 12, 23),
              (std::vector<std::string>{c.top, c.middle, c.bottom}));
  }
}

TEST_F(FramesTest, FlatBoxesAreCorrectedToTwoRowsAndTwoColumns) {
  FillScreen();
  textui::BoxArgs flat = Box(5, 10, 5, 15, 7, 0, "");
  textui::DrawBox(w.pc, flat);
  EXPECT_EQ(flat.bottom, 6);
  EXPECT_EQ(Row(5, 10, 15), kTL + std::string(4, kH) + kTR);
  EXPECT_EQ(Row(6, 10, 15), kBL + std::string(4, kH) + kBR);

  textui::BoxArgs thin = Box(10, 30, 13, 20, 7, 0, "");
  textui::DrawBox(w.pc, thin);
  EXPECT_EQ(thin.right, 31);
  EXPECT_EQ(Outline(w.Now(), 10, 30, 13, 31),
            (std::vector<std::string>{{kTL, kTR}, {kV, kV}, {kV, kV}, {kBL, kBR}}));
  EXPECT_EQ(Row(11, 32, 32), "r");  // the cell right of it keeps its letter
}

TEST_F(FramesTest, SolidAndSeeThroughShadows) {
  FillScreen();
  const Snapshot before = w.Now();
  textui::BoxArgs solid = Box(3, 5, 6, 20, 14, 1, "s");
  textui::DrawBox(w.pc, solid);
  textui::BoxArgs clear = Box(12, 5, 15, 20, 14, 1, "SF");
  textui::DrawBox(w.pc, clear);
  EXPECT_EQ(clear.options, "sf");
  EXPECT_EQ(w.pc.GetConsole().Foreground(), 14);
  EXPECT_EQ(w.pc.GetConsole().Background(), 1);

  const Snapshot after = w.Now();
  for (int offset : {0, 9}) {
    const bool seeThrough = offset == 9;
    const int top = 3 + offset, bottom = 6 + offset;
    auto inShadow = [&](int row, int column) {
      return (row >= top + 1 && row <= bottom && (column == 21 || column == 22)) ||
             (row == bottom + 1 && column >= 7 && column <= 22);
    };
    for (int row = top - 1; row <= bottom + 2; ++row) {
      for (int column = 3; column <= 24; ++column) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        const bool inBox = row >= top && row <= bottom && column >= 5 && column <= 20;
        if (inBox) continue;
        if (!inShadow(row, column)) {
          ASSERT_EQ(after.Text(row, column, column), before.Text(row, column, column));
          ASSERT_EQ(after.Attr(row, column), 0x1F);
        } else if (seeThrough) {
          ASSERT_EQ(after.Text(row, column, column), before.Text(row, column, column));
          ASSERT_EQ(after.Attr(row, column), 0x07);
        } else {
          ASSERT_EQ(after.Text(row, column, column), " ");
          ASSERT_EQ(after.Attr(row, column), 0x00);
        }
      }
    }
  }
}

TEST_F(FramesTest, NoFrameDrawsOnlyTheShadowOrNothing) {
  FillScreen();
  const Snapshot before = w.Now();
  w.pc.GetConsole().SetColour(2, 4);
  textui::BoxArgs none = Box(3, 5, 6, 20, 14, 1, "N");
  textui::DrawBox(w.pc, none);
  EXPECT_EQ(w.Now(), before);
  EXPECT_EQ(w.pc.GetConsole().Foreground(), 2);
  EXPECT_EQ(w.pc.GetConsole().Background(), 4);

  textui::BoxArgs shadowOnly = none;
  shadowOnly.options = "ns";
  textui::DrawBox(w.pc, shadowOnly);
  EXPECT_EQ(Row(3, 5, 20), before.Text(3, 5, 20));
  EXPECT_EQ(Row(4, 5, 22), before.Text(4, 5, 20) + "  ");
  EXPECT_EQ(Row(7, 7, 22), std::string(16, ' '));
  EXPECT_EQ(Attr(7, 7), 0x00);
}

TEST_F(FramesTest, FrameOutlineKeepsTheContentsAndRecolours) {
  FillScreen();
  const Snapshot before = w.Now();
  textui::BoxArgs frame = Box(8, 24, 25, 41, 11, 0, "E");
  textui::FrameOutline(w.pc, frame);
  const Snapshot after = w.Now();
  EXPECT_EQ(frame.options, "e");
  EXPECT_EQ(after.Text(8, 24, 41), kTL + std::string(16, kH) + kTR);
  EXPECT_EQ(after.Text(25, 24, 41), kBL + std::string(16, kH) + kBR);
  for (int row = 9; row <= 24; ++row) {
    EXPECT_EQ(after.Text(row, 24, 41), kV + before.Text(row, 25, 40) + kV);
    EXPECT_EQ(after.Attr(row, 24), 0x0B);
    EXPECT_EQ(after.Attr(row, 30), 0x1F);
  }
  EXPECT_EQ(after.Text(7, 24, 41), before.Text(7, 24, 41));  // "e" does not animate an outline
  EXPECT_EQ(w.display.TickReads(), 0u);

  textui::BoxArgs shadowed = Box(2, 6, 5, 20, 3, 0, "sf");
  textui::FrameOutline(w.pc, shadowed);
  EXPECT_EQ(Row(3, 21, 22), "  ");  // "f" is not an outline option: the shadow is solid
  EXPECT_EQ(Attr(3, 21), 0x00);
  EXPECT_EQ(Row(3, 7, 19), before.Text(3, 7, 19));
}

// A border or shadow cell past row 25 or column 80 would otherwise wrap
// onto the next row, or scroll the whole page from row 25.
TEST_F(FramesTest, BoxesAndShadowsLeavingTheScreenAreFatal) {
  struct Case {
    textui::BoxArgs box;
    bool outlineOnly;
    bool fatal;
  };
  const Case cases[] = {
      {Box(3, 70, 6, 81, 7, 0, ""), false, true},
      {Box(3, 70, 6, 79, 7, 0, "s"), false, true},    // shadow column 81
      {Box(3, 70, 6, 79, 7, 0, "sf"), false, true},   // see-through as well
      {Box(20, 5, 25, 20, 7, 0, "ns"), false, true},  // shadow row 26, no frame
      {Box(20, 70, 24, 79, 7, 0, "s"), true, true},
      {Box(1, 1, 25, 80, 7, 0, "e"), false, false},
      {Box(1, 1, 24, 78, 7, 0, "s"), false, false},
      {Box(1, 1, 24, 78, 7, 0, "s"), true, false},
      {Box(20, 5, 25, 20, 7, 0, "n"), false, false},  // nothing drawn, nothing to check
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.box.top) + "," + std::to_string(c.box.left) + "-" +
                 std::to_string(c.box.bottom) + "," + std::to_string(c.box.right) + " \"" +
                 c.box.options + (c.outlineOnly ? "\" outline" : "\""));
    RecordingWorld world;
    world.pc.GetConsole().SelectPages(1, 1);
    textui::BoxArgs box = c.box;
    auto draw = [&] {
      if (c.outlineOnly)
        textui::FrameOutline(world.pc, box);
      else
        textui::DrawBox(world.pc, box);
    };
    if (c.fatal)
      EXPECT_THROW(draw(), platform::machine::FatalError);
    else
      EXPECT_NO_THROW(draw());
    EXPECT_EQ(world.Now().Text(1, 1, 1), c.fatal || c.box.options == "n" ? " " : "\xC9");
  }
}

// The bounding box of the frame in a snapshot (the page starts blank).
struct Rect {
  int top, left, bottom, right;
  bool operator==(const Rect&) const = default;
};
Rect FrameBounds(const Snapshot& shot) {
  Rect r{26, 81, 0, 0};
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (shot.Text(row, column, column) != " ") {
        r.top = std::min(r.top, row);
        r.bottom = std::max(r.bottom, row);
        r.left = std::min(r.left, column);
        r.right = std::max(r.right, column);
      }
  return r;
}

TEST_F(FramesTest, GrowingAnimationStepsOneTickApart) {
  struct Case {
    Rect box;
    std::vector<Rect> steps;  // the boxes shown while waiting for the clock
  };
  const Case cases[] = {
      // The help box: wide, driven by columns, 5 columns a step.
      {{3, 5, 23, 75},
       {{12, 38, 14, 42},
        {11, 33, 15, 47},
        {10, 28, 16, 52},
        {8, 23, 18, 57},
        {7, 18, 19, 62},
        {5, 13, 21, 67},
        {4, 8, 22, 72}}},
      // Tall, driven by rows, 2 rows a step; the column halves (34.5, 36.5,
      // ...) round to the even neighbour.
      {{1, 30, 23, 41},
       {{10, 34, 14, 36}, {8, 34, 16, 38}, {6, 32, 18, 38}, {4, 32, 20, 40}, {2, 30, 22, 40}}},
      // Wide and low: the first step is a single line on row 4.
      {{3, 5, 5, 75},
       {{4, 38, 4, 42},
        {4, 33, 4, 47},
        {4, 28, 4, 52},
        {4, 23, 4, 57},
        {3, 18, 5, 62},
        {3, 13, 5, 67},
        {3, 8, 5, 72}}},
      // Tall and two columns wide: the first steps are one column wide, the
      // left and right ends falling on the same cell.
      {{1, 10, 25, 12},
       {{11, 11, 15, 11},
        {9, 11, 17, 11},
        {7, 10, 19, 12},
        {5, 10, 21, 12},
        {3, 10, 23, 12},
        {1, 10, 25, 12}}},
      // Too small to grow: drawn once, without waiting.
      {{3, 5, 4, 6}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("box " + std::to_string(c.box.top) + "," + std::to_string(c.box.left));
    RecordingWorld world;
    world.pc.GetConsole().SelectPages(1, 1);
    // As on a real clock on a fast machine (the headless clock): drawing
    // takes no time, only the waits move the clock on.
    textui::BoxArgs box = Box(c.box.top, c.box.left, c.box.bottom, c.box.right, 14, 1, "e");
    textui::DrawBox(world.pc, box);

    std::vector<Rect> steps;
    for (const Snapshot& shot : world.display.atTick) steps.push_back(FrameBounds(shot));
    EXPECT_EQ(steps, c.steps);
    // Each step lasts exactly one tick of the clock.
    EXPECT_EQ(world.display.CurrentTicks(), c.steps.size());
    if (c.steps.empty()) {
      EXPECT_EQ(world.display.TickReads(), 0u);
    }
    EXPECT_EQ(FrameBounds(world.Now()), c.box);
    const Snapshot final = world.Now();
    EXPECT_EQ(final.Text(c.box.top, c.box.left, c.box.left), std::string(1, kTL));
    EXPECT_EQ(final.Text(c.box.bottom, c.box.right, c.box.right), std::string(1, kBR));
  }
}

TEST_F(FramesTest, SingleLineStepOfTheAnimationShowsTheBottomLine) {
  textui::BoxArgs box = Box(3, 5, 5, 75, 7, 0, "e");
  textui::DrawBox(w.pc, box);
  ASSERT_FALSE(w.display.atTick.empty());
  EXPECT_EQ(w.display.atTick.front().Text(4, 38, 42), kBL + std::string(3, kH) + kBR);
}

TEST_F(FramesTest, SetAttrRectKeepsCharactersCursorAndColour) {
  FillScreen();
  const Snapshot before = w.Now();
  platform::machine::Console& console = w.pc.GetConsole();
  console.SetColour(5, 2);
  console.Locate(20, 33);
  textui::SetAttrRect(w.pc, 4, 10, 6, 12, 14, 3);
  textui::SetAttrRect(w.pc, 9, 1, 8, 80, 0, 0);  // top below bottom: nothing

  const Snapshot after = w.Now();
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(after.rows[row - 1], before.rows[row - 1]);
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 4 && row <= 6 && column >= 10 && column <= 12;
      ASSERT_EQ(after.Attr(row, column), inside ? 0x3E : 0x1F) << row << "," << column;
    }
  }
  EXPECT_EQ(console.Row(), 20);
  EXPECT_EQ(console.Column(), 33);
  EXPECT_EQ(console.Foreground(), 5);
  EXPECT_EQ(console.Background(), 2);
  EXPECT_EQ(w.pc.CellAttribute(0, 5, 11), 0x07);  // page 0 is not the displayed page
}

}  // namespace
