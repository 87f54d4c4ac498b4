// The one BIOS clock every display reads: the count of the timer's ticks
// since midnight, 1800B0h a day, and the time to the next tick from the same
// formula; and a wait for the next tick, which ends on it.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/display/BiosClock.h"
#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "tests/support/TestWorld.h"

namespace platform::display {
namespace {

TEST(BiosClock, CountsTheBiosTicksOfTheDay) {
  struct Case {
    std::int64_t milliseconds;
    std::uint32_t ticks;
  };
  for (Case c : {Case{0, 0}, Case{54, 0}, Case{55, 1}, Case{1000, 18}, Case{3'600'000, 65543},
                 // Noon is half the BIOS's day.
                 Case{43'200'000, kTicksPerDay / 2}, Case{43'200'000, 786520},
                 Case{86'399'999, kTicksPerDay - 1}}) {
    EXPECT_EQ(TicksAt(c.milliseconds), c.ticks) << c.milliseconds;
  }
}

// The wait and the count agree: the count changes exactly when the wait for
// it ends, at every tick, the last of the day included (which goes to 0).
TEST(BiosClock, TheNextTickComesWhenTheWaitForItEnds) {
  std::vector<std::int64_t> moments = {0, 54, 55, 12'345'678, 43'199'999, 86'399'990};
  for (std::uint32_t tick : {1u, 18u, 1000u, 786520u, 1573000u, kTicksPerDay - 1}) {
    std::int64_t start =
        (static_cast<std::int64_t>(tick) * kMillisecondsPerDay + kTicksPerDay - 1) / kTicksPerDay;
    moments.insert(moments.end(), {start - 1, start, start + 1});
  }
  for (std::int64_t ms : moments) {
    std::int64_t wait = MillisecondsToNextTick(ms);
    EXPECT_GT(wait, 0) << ms;
    EXPECT_EQ(TicksAt(ms + wait - 1), TicksAt(ms)) << ms;
    if (ms + wait < kMillisecondsPerDay) {
      EXPECT_EQ(TicksAt(ms + wait), TicksAt(ms) + 1) << ms;
    } else {
      EXPECT_EQ(ms + wait, kMillisecondsPerDay) << ms;
    }
  }
}

TEST(BiosClock, ALeapSecondStaysInTheDay) {
  std::tm leap{};
  leap.tm_hour = 23;
  leap.tm_min = 59;
  leap.tm_sec = 60;
  EXPECT_EQ(MillisecondsOfDay(leap, 500'000'000), kMillisecondsPerDay - 1);
  EXPECT_EQ(TicksAt(MillisecondsOfDay(leap, 999'999'999)), kTicksPerDay - 1);
  std::tm noon{};
  noon.tm_hour = 12;
  EXPECT_EQ(MillisecondsOfDay(noon, 250'000'000), 43'200'250);
}

TEST(BiosClock, TheHostsClockIsWithinTheDay) {
  ClockReading now = ReadHostClock();
  EXPECT_GE(now.millisecondsSinceMidnight, 0);
  EXPECT_LT(now.millisecondsSinceMidnight, kMillisecondsPerDay);
  EXPECT_LE(now.steady, std::chrono::steady_clock::now());
}

// A display's wait never ends before its deadline: a part of a millisecond
// left is a whole one more.
TEST(DisplayWait, LastsUntilTheDeadlineRoundedUp) {
  using std::chrono::microseconds;
  const std::chrono::steady_clock::time_point now{std::chrono::seconds(1000)};
  struct Case {
    microseconds left;
    int milliseconds;
  };
  for (Case c : {Case{microseconds(-5000), 0}, Case{microseconds(0), 0}, Case{microseconds(1), 1},
                 Case{microseconds(300), 1}, Case{microseconds(1000), 1},
                 Case{microseconds(1001), 2}, Case{microseconds(54'925), 55}}) {
    EXPECT_EQ(MillisecondsToWait(now + c.left, now), c.milliseconds) << c.left.count() << " µs";
  }
}

// A display's wait for the next tick reads input until the tick's start,
// in rounds when input comes first, and gives the count then.
TEST(BiosClock, TheWaitForTheNextTickEndsOnIt) {
  testing_support::TestWorld w;
  for (std::uint32_t expected = 1; expected <= 3; ++expected) {
    EXPECT_EQ(w.display.WaitForNextTick(w.pc), expected);
    EXPECT_EQ(w.display.ClockTicks(), expected);
  }
}

}  // namespace
}  // namespace platform::display
