// The video adapter on its own: a memory and the adapter over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/Memory.h"
#include "platform/machine/VideoAdapter.h"

using platform::machine::CellRect;
using platform::machine::Memory;
using platform::machine::ScrollDirection;
using platform::machine::VideoAdapter;

namespace {

// Characters of row (1-based) of a page, columns first..last.
std::string RowText(const VideoAdapter& video, int page, int row, int first = 1, int last = 80) {
  std::string out;
  for (int column = first; column <= last; ++column) {
    out += static_cast<char>(video.CellCharacter(page, row, column));
  }
  return out;
}

// Rows 1..5 of a page read "1abc", "2abc", ... in attribute 07h.
void LabelRows(VideoAdapter& video, int page) {
  for (int row = 1; row <= 5; ++row) {
    std::string text = std::to_string(row) + "abc";
    // Columns count from 1, the text from 0. Row 6 and the cells past column 4 are not touched and
    // stay blank from PowerOn.
    for (int i = 0; i < 4; ++i) video.SetCell(page, row, i + 1, text[i], 0x07);
  }
}

}  // namespace

TEST(VideoAdapter, PowerOnGivesModeThreeWithThreeBlankPagesAndTheCursorOnLinesSixToSeven) {
  for (bool monochrome : {false, true}) {
    Memory memory;
    VideoAdapter video(memory);
    // What the pages held before power-on goes.
    for (int page = 0; page < 3; ++page) video.SetCell(page, 25, 80, 'x', 0x4F);
    video.PowerOn(monochrome);
    // Mode 7 is monochrome text, mode 3 is 80-column colour text.
    EXPECT_EQ(memory.Byte(0x449), monochrome ? 7 : 3);
    EXPECT_EQ(memory.Word(0x44A), 80);
    // This byte holds the number of the last row counted from 0, so 25 rows read as 24.
    EXPECT_EQ(memory.Byte(0x484), 24);
    EXPECT_EQ(video.Segment(), monochrome ? 0xB000 : 0xB800);
    EXPECT_EQ(video.CellAddress(0, 1, 1), monochrome ? 0xB0000u : 0xB8000u);
    EXPECT_EQ(video.VisiblePage(), 0);
    EXPECT_TRUE(video.CursorVisible());
    EXPECT_EQ(video.CursorStartLine(), 6);
    EXPECT_EQ(video.CursorStopLine(), 7);
    for (int page = 0; page < 3; ++page) {
      // The first and last rows stand for the page; row 25 is also the one written to before
      // power-on.
      for (int row : {1, 25}) {
        EXPECT_EQ(RowText(video, page, row), std::string(80, ' ')) << page << "/" << row;
        EXPECT_EQ(video.CellAttribute(page, row, 80), 0x07);
      }
    }
  }
}

TEST(VideoAdapter, ScrollRowsMovesOnlyTheRectangleAndBlanksTheRowsItLeaves) {
  const struct {
    const char* name;
    ScrollDirection direction;
    int lines;
    // Top, left, bottom, right, counted from 1 with both ends included: {2, 2, 4, 3} covers rows
    // 2..4 and columns 2..3, which turns "2abc" into "2  c" when cleared.
    CellRect rect;
    std::vector<std::string> rows;  // rows 1..6, columns 1..4, afterwards
  } cases[] = {
      {"up one",
       ScrollDirection::kUp,
       1,
       {1, 1, 5, 4},
       {"2abc", "3abc", "4abc", "5abc", "    ", "    "}},
      {"up two",
       ScrollDirection::kUp,
       2,
       {1, 1, 5, 4},
       {"3abc", "4abc", "5abc", "    ", "    ", "    "}},
      {"down one",
       ScrollDirection::kDown,
       1,
       {1, 1, 5, 4},
       {"    ", "1abc", "2abc", "3abc", "4abc", "    "}},
      {"down two inside",
       ScrollDirection::kDown,
       2,
       {2, 1, 5, 4},
       {"1abc", "    ", "    ", "2abc", "3abc", "    "}},
      {"columns 1..3 only",
       ScrollDirection::kUp,
       1,
       {1, 1, 5, 3},
       {"2abc", "3abc", "4abc", "5abc", "   c", "    "}},
      {"0 lines clears",
       ScrollDirection::kUp,
       0,
       {2, 2, 4, 3},
       {"1abc", "2  c", "3  c", "4  c", "5abc", "    "}},
      {"more lines than rows clears",
       ScrollDirection::kDown,
       9,
       {1, 1, 3, 4},
       {"    ", "    ", "    ", "4abc", "5abc", "    "}},
      {"a single row",
       ScrollDirection::kUp,
       1,
       {3, 1, 3, 4},
       {"1abc", "2abc", "    ", "4abc", "5abc", "    "}},
  };
  for (const auto& c : cases) {
    Memory memory;
    VideoAdapter video(memory);
    video.PowerOn(false);
    LabelRows(video, 0);
    // Both pages get the same labels, so a scroll that used the wrong page would show up as a
    // change on page 0.
    LabelRows(video, 1);
    // The fill attribute 1Eh differs from the 07h of the labels, which lets the attribute check
    // tell blanked cells from moved ones.
    video.ScrollRows(1, c.rect, c.lines, c.direction, 0x1E);
    for (int row = 1; row <= 6; ++row) {
      EXPECT_EQ(RowText(video, 1, row, 1, 4), c.rows[row - 1]) << c.name << ", row " << row;
      EXPECT_EQ(RowText(video, 0, row, 1, 4), row <= 5 ? std::to_string(row) + "abc" : "    ")
          << c.name << ": page 0 is another page";
    }
    // The blanks take the given attribute; the cells that moved keep theirs.
    for (int row = 1; row <= 6; ++row) {
      for (int column = 1; column <= 4; ++column) {
        bool inside = row >= c.rect.top && row <= c.rect.bottom && column >= c.rect.left &&
                      column <= c.rect.right;
        // The labels hold no spaces and the rectangles stay within rows 1..5, so a space inside
        // one can only come from blanking. In "columns 1..3 only", row 5 reads "   c": its first
        // three cells must have 1Eh, while the "c" outside keeps 07h.
        bool blanked = inside && c.rows[row - 1][column - 1] == ' ';
        EXPECT_EQ(video.CellAttribute(1, row, column), blanked ? 0x1E : 0x07)
            << c.name << ", row " << row << ", column " << column;
      }
    }
  }
}

TEST(VideoAdapter, EachPageHasItsCursorAndTheShapeChangesOnlyWhereGiven) {
  Memory memory;
  VideoAdapter video(memory);
  video.PowerOn(false);
  video.SetCursor(0, 3, 7);
  video.SetCursor(2, 25, 80);
  EXPECT_EQ(video.CursorRow(0), 3);
  EXPECT_EQ(video.CursorColumn(0), 7);
  EXPECT_EQ(video.CursorRow(2), 25);
  EXPECT_EQ(video.CursorColumn(2), 80);
  // Positions are passed from 1 but stored from 0: column 7 becomes 6 and row 3 becomes 2.
  EXPECT_EQ(memory.Byte(0x450), 6);  // column, then row, 0-based
  EXPECT_EQ(memory.Byte(0x451), 2);
  // Page 1 was given no position, so it still has the home row from PowerOn; setting the cursors
  // of pages 0 and 2 must not reach it.
  EXPECT_EQ(video.CursorRow(1), 1);

  // An empty argument keeps the present value: this hides the cursor and leaves its lines at 6 and
  // 7.
  video.SetCursorShape(false, std::nullopt, std::nullopt);
  EXPECT_FALSE(video.CursorVisible());
  EXPECT_EQ(video.CursorStartLine(), 6);
  video.SetCursorShape(std::nullopt, 0, 15);  // a new start line keeps the cursor hidden
  EXPECT_FALSE(video.CursorVisible());
  EXPECT_EQ(video.CursorStartLine(), 0);
  EXPECT_EQ(video.CursorStopLine(), 15);
  video.SetCursorShape(true, std::nullopt, std::nullopt);
  EXPECT_TRUE(video.CursorVisible());
  EXPECT_EQ(memory.Byte(0x461), 0);
}

TEST(VideoAdapter, ShowPageSetsThePageByteAndOffsetAndTellsWhetherItChanged) {
  Memory memory;
  VideoAdapter video(memory);
  video.PowerOn(false);
  // PowerOn already shows page 0, so asking for it again is no change.
  EXPECT_FALSE(video.ShowPage(0));
  EXPECT_TRUE(video.ShowPage(2));
  EXPECT_EQ(memory.Byte(0x462), 2);
  // Pages are 4096 bytes apart, so page 2 starts at 2 * 4096 = 8192.
  EXPECT_EQ(memory.Word(0x44E), 8192);
  EXPECT_EQ(video.VisiblePage(), 2);
  EXPECT_FALSE(video.ShowPage(2));
}

TEST(VideoAdapter, LoadGlyphsFillsWholeSlotsAndStopsAtCode255) {
  const struct {
    int firstCode;
    // A slot has 32 rows. Shorter glyphs are padded with zeros, and longer ones are cut: with 40
    // bytes a glyph the first 32 are kept, yet the next glyph still starts at source byte 40.
    int bytesPerGlyph;
    int count;
    // Codes end at 255, so ten glyphs from code 250 fill only the six slots 250..255 and the other
    // four are dropped.
    int loaded;  // glyphs that land in the font memory
  } cases[] = {
      {0, 16, 256, 256}, {65, 8, 3, 3}, {250, 16, 10, 6}, {10, 40, 2, 2}, {255, 14, 1, 1},
  };
  for (const auto& c : cases) {
    Memory memory;
    VideoAdapter video(memory);
    // A nonzero filling makes the zero padding visible: a row that LoadGlyphs failed to clear
    // would still read AAh.
    memory.Font().fill(0xAA);  // whatever was there before
    std::string glyphs;
    for (int i = 0; i < c.count; ++i) {
      // The pattern depends on both glyph and row, so a wrong stride or a shifted row gives other
      // bytes. Values past 255 wrap: glyph 255, row 15 is 765 + 15 + 1 = 781, stored as 13.
      for (int row = 0; row < c.bytesPerGlyph; ++row) glyphs += static_cast<char>(i * 3 + row + 1);
    }
    auto before = video.FontGeneration();
    // No count is passed; the number of glyphs follows from the length of the text and the bytes
    // per glyph.
    video.LoadGlyphs(c.firstCode, c.bytesPerGlyph, glyphs);
    EXPECT_GT(video.FontGeneration(), before);
    const auto& font = video.FontMemory();
    for (int i = 0; i < c.loaded; ++i) {
      for (int row = 0; row < 32; ++row) {
        // For the case of three 8-byte glyphs from code 65, glyph 2, row 7 expects 6 + 7 + 1 = 14
        // at font byte 67 * 32 + 7 = 2151, and rows 8..31 of that slot expect 0.
        int expected = row < c.bytesPerGlyph ? (i * 3 + row + 1) & 0xFF : 0;
        ASSERT_EQ(font[(c.firstCode + i) * 32 + row], expected)
            << "first " << c.firstCode << ", " << c.bytesPerGlyph << " rows, glyph " << i
            << ", row " << row;
      }
    }
    // The slots before the first code keep what they held.
    if (c.firstCode > 0) {
      EXPECT_EQ(font[(c.firstCode - 1) * 32], 0xAA);
    }
  }
}
