// The idle wait of a program that polls for a key: a display wakes from it
// only for what it must show or what the program watches. The blink changes
// the picture; the clock's tick matters only to a program that reads the
// clock while it waits (a timeout, a timed animation between looks at the
// keyboard), since the count is worked out from the clock whenever it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/display/BiosClock.h"
#include "platform/display/Display.h"
#include "platform/display/VgaTiming.h"
#include "platform/machine/Pc.h"
#include "tests/support/TempFolder.h"

namespace platform::display {
namespace {

using std::chrono::milliseconds;

// A display whose clock moves only while it waits, to the deadline it was
// given, as a real one does when no input comes; it notes each moment its
// wait ended. A wait without end ends the test's span (as a key would).
class WakeCountingDisplay : public Display {
 public:
  explicit WakeCountingDisplay(std::int64_t span)
      : Display([this] { return Reading(); }), span_(span) {}

  std::int64_t now = 0;  // milliseconds since midnight and since the start
  std::vector<std::int64_t> wakes;
  bool blinkShown = true;  // what each Show tells
  int waitsWithoutEnd = 0;

 protected:
  void Show(const machine::Pc& /*pc*/) override { NoteBlinkShown(blinkShown); }
  void ReadInput(machine::Pc& /*pc*/, Deadline deadline) override {
    if (deadline == Deadline::max()) {
      ++waitsWithoutEnd;
      now = span_;
      return;
    }
    std::int64_t until =
        std::chrono::duration_cast<milliseconds>(deadline.time_since_epoch()).count();
    if (until <= now) return;
    now = until;
    wakes.push_back(now);
  }
  void Tone(int /*hertz*/, int /*ticks*/) override {}
  void FontChanged(const machine::Pc& /*pc*/, FontOrigin /*origin*/) override {}
  void PageChanged(machine::Pc& /*pc*/, int /*page*/) override {}
  void Close() override {}

 private:
  ClockReading Reading() const {
    return {.steady = std::chrono::steady_clock::time_point(milliseconds(now)),
            .millisecondsSinceMidnight = now};
  }

  std::int64_t span_;
};

// The moments within the span at which the cursor's blink changes.
std::set<std::int64_t> BlinkChanges(std::int64_t span) {
  std::set<std::int64_t> changes;
  for (std::int64_t ms = 1; ms <= span; ++ms) {
    if (!(BlinkPhaseAt(ms) == BlinkPhaseAt(ms - 1))) changes.insert(ms);
  }
  return changes;
}

// The moments within the span at which the BIOS count moves on.
std::set<std::int64_t> TickStarts(std::int64_t span) {
  std::set<std::int64_t> starts;
  for (std::uint32_t tick = 1; tick <= TicksAt(span - 1); ++tick) {
    starts.insert((static_cast<std::int64_t>(tick) * kMillisecondsPerDay + kTicksPerDay - 1) /
                  kTicksPerDay);
  }
  return starts;
}

TEST(IdleWait, WakesForTheBlinkWhileItShowsAndForTheClockOnlyWhenTheProgramReadsIt) {
  constexpr std::int64_t kSpan = 2000;
  struct Case {
    const char* program;
    bool blinkShown;
    bool readsTheClock;
  };
  for (Case c : {Case{"polls for a key alone", true, false},
                 Case{"polls for a key and reads the clock", true, true},
                 Case{"polls for a key alone, nothing blinking", false, false},
                 Case{"polls for a key and reads the clock, nothing blinking", false, true}}) {
    SCOPED_TRACE(c.program);
    testing_support::TempFolder folder;
    std::string drives = "C=" + folder.Path().string();
    WakeCountingDisplay display(kSpan);
    display.blinkShown = c.blinkShown;
    machine::Pc pc(display, {.drives = drives.c_str(), .hostCwd = folder.Path().string()});
    std::vector<std::uint32_t> counts;
    while (display.now < kSpan) {
      ASSERT_FALSE(pc.TakeKey());
      if (c.readsTheClock) counts.push_back(pc.GetConsole().Timer());
    }
    std::set<std::int64_t> wakes(display.wakes.begin(), display.wakes.end());
    if (!c.readsTheClock) {
      // Every change of the blink is shown when it comes, and nothing else
      // wakes the display; with nothing that blinks, nothing does.
      EXPECT_EQ(wakes, c.blinkShown ? BlinkChanges(display.now) : std::set<std::int64_t>{});
      EXPECT_EQ(display.waitsWithoutEnd, c.blinkShown ? 0 : 1);
      continue;
    }
    // A program that watches the clock sees every tick, at its start; with
    // nothing that blinks, only the ticks wake the display.
    std::set<std::int64_t> ticks = TickStarts(display.now + 1);
    if (!c.blinkShown) {
      EXPECT_EQ(wakes, ticks);
    }
    for (std::int64_t start : ticks) {
      EXPECT_TRUE(wakes.count(start)) << "tick at " << start;
    }
    for (std::uint32_t tick = 1; tick <= TicksAt(kSpan - 1); ++tick) {
      EXPECT_NE(std::find(counts.begin(), counts.end(), tick), counts.end()) << "tick " << tick;
    }
  }
}

}  // namespace
}  // namespace platform::display
