// Scrolling rectangles through the video BIOS and filling them through the
// console, with the repaired arguments written back.
#include <gtest/gtest.h>

#include <string>

#include "platform/machine/Errors.h"
#include "tests/support/RecordingWorld.h"
#include "textui/Rectangles.h"

namespace {

using testing_support::RecordingWorld;
using testing_support::Snapshot;

class RectanglesTest : public ::testing::Test {
 protected:
  // Page 1 is selected before any test writes, which leaves page 0 in its start-up state for the
  // check that scrolling stays on the selected page.
  RectanglesTest() { w.pc.GetConsole().SelectPages(1, 1); }

  // Row r holds the letter 'a' + r - 1 in every column, in 15 on 1.
  void LetterRows() {
    platform::machine::Console& console = w.pc.GetConsole();
    console.SetColour(15, 1);
    // Row 25 gets 'a' + 24 = 'y', so every row has its own letter and a moved row can be traced to
    // its origin. Colours 15 on 1 read back as attribute 1 * 16 + 15 = 0x1F.
    for (int row = 1; row <= 25; ++row) {
      console.Locate(row, 1);
      console.Write(std::string(80, static_cast<char>('a' + row - 1)));
    }
  }
  RecordingWorld w;
};

TEST_F(RectanglesTest, ClearingTheWholeScreenToBlue) {
  LetterRows();
  // The arguments are variables because ScrollRect writes its repaired values back into them. A
  // count of 0 clears the rectangle instead of moving it, and background 1 gives attribute 1 * 16
  // + 0 = 0x10.
  int top = 1, left = 1, bottom = 25, right = 80, lines = 0, background = 1;
  textui::ScrollRect(w.pc, top, left, bottom, right, lines, background);
  const Snapshot shot = w.Now();
  for (int row = 1; row <= 25; ++row) {
    ASSERT_EQ(shot.rows[row - 1], std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(shot.Attr(row, column), 0x10);
  }
  EXPECT_EQ(w.pc.CellCharacter(0, 1, 1), ' ');  // page 0 untouched
  EXPECT_EQ(w.pc.CellAttribute(0, 1, 1), 0x07);
}

// Every argument is repaired in place; the rows of the rectangle move by the
// repaired count, the rows brought in are blank in black on the background.
TEST_F(RectanglesTest, ScrollsInsideTheRectangleWithRepairedArguments) {
  struct Args {
    int top, left, bottom, right, lines, background;
    bool operator==(const Args&) const = default;
  };
  struct Case {
    const char* name;
    Args in, repaired;
    int shift;  // rows moved up (positive) or down (negative); 0 clears
  };
  // Rows 3 to 8 are six rows, so a count of 9 clears but is still written back as 9, whereas 300
  // is written back as 0. A negative count comes back positive, so only shift keeps the direction.
  // Row 257 becomes 257 - 256 = 1, and the backgrounds 20 and -1 both become 0.
  const Case cases[] = {
      {"up by two", {3, 10, 8, 20, 2, 4}, {3, 10, 8, 20, 2, 4}, 2},
      {"down by two", {3, 10, 8, 20, -2, 4}, {3, 10, 8, 20, 2, 4}, -2},
      {"left column 0 is column 1", {3, 0, 8, 20, 1, 4}, {3, 1, 8, 20, 1, 4}, 1},
      {"more than 255 lines clears", {3, 10, 8, 20, 300, 20}, {3, 10, 8, 20, 0, 0}, 0},
      {"more lines than rows clears", {3, 10, 8, 20, -9, 2}, {3, 10, 8, 20, 9, 2}, 0},
      {"a bottom of 257 is row 1", {1, 10, 257, 20, 0, -1}, {1, 10, 1, 20, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps the rows moved by one case out of the next.
    RecordingWorld world;
    world.pc.GetConsole().SelectPages(1, 1);
    platform::machine::Console& console = world.pc.GetConsole();
    console.SetColour(15, 1);
    for (int row = 1; row <= 25; ++row) {
      console.Locate(row, 1);
      console.Write(std::string(80, static_cast<char>('a' + row - 1)));
    }
    Args a = c.in;
    textui::ScrollRect(world.pc, a.top, a.left, a.bottom, a.right, a.lines, a.background);
    EXPECT_EQ(a, c.repaired);

    const Snapshot shot = world.Now();
    const Args& r = c.repaired;
    const int brought = r.background * 16;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
        const bool inside =
            row >= r.top && row <= r.bottom && column >= r.left && column <= r.right;
        // Up by two, row 3 must show row 5's 'e', while row 7 would draw on row 9, below the
        // rectangle, and so must be blank. Down by two, row 5 shows row 3's 'c' and rows 3 and 4
        // are blank.
        const int from = row + c.shift;
        if (!inside) {
          ASSERT_EQ(shot.Text(row, column, column), std::string(1, 'a' + row - 1));
          ASSERT_EQ(shot.Attr(row, column), 0x1F);
        } else if (c.shift != 0 && from >= r.top && from <= r.bottom) {
          ASSERT_EQ(shot.Text(row, column, column), std::string(1, 'a' + from - 1));
          ASSERT_EQ(shot.Attr(row, column), 0x1F);
        } else {
          ASSERT_EQ(shot.Text(row, column, column), " ");
          ASSERT_EQ(shot.Attr(row, column), brought);
        }
      }
    }
  }
}

TEST_F(RectanglesTest, FillAndShadowWithWriteBacks) {
  LetterRows();
  std::string options = "uS";
  std::string fill = "#x";
  textui::FillRect(w.pc, 4, 10, 6, 15, 14, 2, options, fill);
  EXPECT_EQ(options, "us");
  EXPECT_EQ(fill, "#");
  const Snapshot shot = w.Now();
  for (int row = 3; row <= 8; ++row) {
    const char letter = static_cast<char>('a' + row - 1);
    // Index 0 is column 9, so the fill of columns 10 to 15 starts at index 1. The shadow is two
    // columns wide at 16 and 17, starting one row below the top; its bottom strip on row 7 is
    // shifted two columns right to 12 to 17, index 3. Rows 3 and 8 must keep their letters.
    std::string expected = std::string(1, letter) + std::string(10, letter);
    if (row >= 4 && row <= 6) expected.replace(1, 6, "######");
    if (row >= 5 && row <= 6) expected.replace(7, 2, "##");
    if (row == 7) expected.replace(3, 6, "######");
    EXPECT_EQ(shot.Text(row, 9, 19), expected) << "row " << row;
  }
  EXPECT_EQ(shot.Attr(5, 16), 0x2E);
  EXPECT_EQ(shot.Attr(7, 12), 0x2E);
  EXPECT_EQ(shot.Attr(4, 16), 0x1F);  // no shadow beside the top row
  EXPECT_EQ(w.pc.GetConsole().Foreground(), 14);
  EXPECT_EQ(w.pc.GetConsole().Background(), 2);
}

TEST_F(RectanglesTest, ShadowOnlyAndNothingAtAll) {
  LetterRows();
  const Snapshot before = w.Now();
  std::string none = "", empty = "";
  w.pc.GetConsole().SetColour(3, 5);
  textui::FillRect(w.pc, 4, 10, 6, 15, 14, 2, none, empty);
  // Without u or s nothing is drawn and the console colours stay at 3 on 5, yet an empty fill is
  // still repaired to one blank.
  EXPECT_EQ(w.Now(), before);
  EXPECT_EQ(empty, " ");
  EXPECT_EQ(w.pc.GetConsole().Foreground(), 3);
  EXPECT_EQ(w.pc.GetConsole().Background(), 5);

  std::string shadow = "S", fill = "xy";
  textui::FillRect(w.pc, 4, 10, 6, 15, 0, 0, shadow, fill);
  EXPECT_EQ(fill, "x");
  // With the shadow alone the body keeps its letters: row 5 changes only in columns 16 and 17, and
  // row 7 is still 'g' at column 18.
  EXPECT_EQ(w.Now().Text(4, 10, 17), before.Text(4, 10, 17));
  EXPECT_EQ(w.Now().Text(5, 10, 17), before.Text(5, 10, 15) + "xx");
  EXPECT_EQ(w.Now().Text(7, 12, 17), "xxxxxx");
  EXPECT_EQ(w.Now().Text(7, 18, 18), "g");
}

// A fill or shadow past row 25 or column 80 would wrap onto the next row or
// scroll the page; it ends the program instead, before anything is written.
TEST_F(RectanglesTest, FillOrShadowLeavingTheScreenIsFatal) {
  struct Case {
    int top, left, bottom, right;
    const char* options;
    bool fatal;
  };
  // The shadow needs two more columns and one more row: right 79 reaches column 81 and bottom 25
  // reaches row 26, both fatal, while 78 and 24 end exactly at column 80 and row 25.
  const Case cases[] = {
      {4, 75, 6, 81, "u", true},  {4, 70, 6, 79, "s", true},  {23, 5, 25, 10, "s", true},
      {0, 5, 3, 10, "u", true},   {1, 1, 25, 80, "u", false}, {1, 1, 24, 78, "us", false},
      {23, 5, 25, 81, "", false},  // nothing to write
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.top) + "," + std::to_string(c.left) + "-" +
                 std::to_string(c.bottom) + "," + std::to_string(c.right) + " " + c.options);
    RecordingWorld world;
    world.pc.GetConsole().SelectPages(1, 1);
    const Snapshot before = world.Now();
    std::string options = c.options, fill = "#";
    auto fillRect = [&] {
      textui::FillRect(world.pc, c.top, c.left, c.bottom, c.right, 7, 0, options, fill);
    };
    if (c.fatal) {
      EXPECT_THROW(fillRect(), platform::machine::FatalError);
      EXPECT_EQ(world.Now(), before);
    } else {
      EXPECT_NO_THROW(fillRect());
    }
  }
}

}  // namespace
