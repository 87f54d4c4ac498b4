// The cursor shape for the scan lines.
#include <gtest/gtest.h>

#include "platform/display/terminal/CursorShape.h"

namespace platform::display::terminal {
namespace {

// Runs pairs of start and stop scan lines through ShapeForScanLines, then checks that the block's
// DECSCUSR parameter differs from the underline's and from kDecscusrUserShape.
TEST(CursorShape, ScanLinesChooseUnderlineOrBlock) {
  struct Case {
    int start, stop;
    CursorShape expected;
  };
  // Height decides, not position: 6..7 and 14..15 span two lines and give an underline, 8..15
  // spans eight and gives a block.
  const Case cases[] = {
      {8, 8, CursorShape::kUnderline},   {0, 8, CursorShape::kBlock},
      {14, 15, CursorShape::kUnderline}, {6, 7, CursorShape::kUnderline},
      {0, 15, CursorShape::kBlock},      {8, 15, CursorShape::kBlock},
      {12, 4, CursorShape::kBlock},  // a split cursor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapeForScanLines(c.start, c.stop), c.expected) << c.start << ".." << c.stop;
  }
  EXPECT_NE(DecscusrParameter(CursorShape::kBlock), DecscusrParameter(CursorShape::kUnderline));
  EXPECT_NE(DecscusrParameter(CursorShape::kBlock), kDecscusrUserShape);
}

}  // namespace
}  // namespace platform::display::terminal
