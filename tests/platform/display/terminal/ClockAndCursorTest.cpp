// The PC timer on the host clock, and the cursor shape for the scan lines.
#include <gtest/gtest.h>

#include "platform/display/terminal/CursorShape.h"
#include "platform/display/terminal/TickClock.h"

namespace platform::display::terminal {
namespace {

TEST(TickClock, TicksCountFromMidnightAtThePcRate) {
  EXPECT_EQ(TickAt(0), 0u);
  EXPECT_EQ(TickAt(1), 18u);
  EXPECT_EQ(TickAt(3600), 65543u);  // the BIOS's 1007h ticks an hour and then some
  EXPECT_EQ(TickAt(86399.999), kTicksPerDay - 1);
  EXPECT_EQ(TickAt(86400.5), kTicksPerDay - 1);  // a leap second does not wrap early
  for (std::uint32_t tick : {1u, 18u, 1000u, 1573000u}) {
    EXPECT_EQ(TickAt(TickStart(tick) + 1e-6), tick);
    EXPECT_EQ(TickAt(TickStart(tick) - 1e-6), tick - 1);
  }
}

TEST(TickClock, RealClockIsWithinTheDay) {
  double now = SecondsSinceLocalMidnight();
  EXPECT_GE(now, 0.0);
  EXPECT_LT(now, 86401.0);
}

TEST(CursorShape, ScanLinesChooseUnderlineOrBlock) {
  struct Case {
    int start, stop;
    CursorShape expected;
  };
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
