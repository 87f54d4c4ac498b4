#include "platform/display/Display.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::display {

namespace {

using std::chrono::milliseconds;

// Rounds of a wait for the next tick that reach their deadline without the
// count moving on (the host's clock was set back): then the wait gives up.
constexpr int kTickWaitRounds = 4;

// Sets the flag for one ReadInput, and clears it however that ends.
class WaitingForInput {
 public:
  WaitingForInput(bool& flag, bool value) : flag_(flag) { flag_ = value; }
  ~WaitingForInput() { flag_ = false; }
  WaitingForInput(const WaitingForInput&) = delete;
  WaitingForInput& operator=(const WaitingForInput&) = delete;

 private:
  bool& flag_;
};

}  // namespace

int MillisecondsToWait(std::chrono::steady_clock::time_point deadline,
                       std::chrono::steady_clock::time_point now) {
  if (deadline <= now) return 0;
  auto left = std::chrono::ceil<milliseconds>(deadline - now).count();
  return left < std::numeric_limits<int>::max() ? static_cast<int>(left)
                                                : std::numeric_limits<int>::max();
}

Display::Display(ClockSource clock) : clock_(std::move(clock)) {}

std::chrono::steady_clock::time_point Display::BlinkStart(const ClockReading& now) {
  if (!blinkStart_) blinkStart_ = now.steady;
  return *blinkStart_;
}

void Display::Present(const machine::Pc& pc) {
  Show(pc);
}

BlinkPhase Display::Blink() {
  ClockReading now = clock_();
  auto elapsed = std::chrono::duration_cast<milliseconds>(now.steady - BlinkStart(now));
  return BlinkPhaseAt(elapsed.count());
}

Display::Deadline Display::IdleDeadline(const ClockReading& now) {
  std::int64_t sinceStart =
      std::chrono::duration_cast<milliseconds>(now.steady - BlinkStart(now)).count();
  // A screen with nothing that blinks looks the same in either half.
  Deadline blink = blinkShown_ ? now.steady + milliseconds(MillisecondsToNextBlink(sinceStart))
                               : Deadline::max();
  // A program that only waits for a key needs no tick: each wake would cost
  // the display a round of its own (in the browser, a stack unwound and
  // rewound) for nothing to show.
  if (!std::exchange(clockReadSinceWait_, false)) return blink;
  Deadline tick = now.steady + milliseconds(MillisecondsToNextTick(now.millisecondsSinceMidnight));
  return std::min(tick, blink);
}

void Display::LetInputIn(machine::Pc& pc, bool programWaits) {
  WaitingForInput waiting(programWaits_, programWaits);
  // A look that waits for nothing needs no clock: its deadline has passed.
  ReadInput(pc, programWaits ? IdleDeadline(clock_()) : Deadline{});
}

std::uint32_t Display::ClockTicks() {
  clockReadSinceWait_ = true;
  return TicksAt(clock_().millisecondsSinceMidnight);
}

std::uint32_t Display::WaitForNextTick(machine::Pc& pc) {
  ClockReading now = clock_();
  const std::uint32_t ticks = TicksAt(now.millisecondsSinceMidnight);
  for (int round = 0; round < kTickWaitRounds;) {
    Deadline deadline =
        now.steady + milliseconds(MillisecondsToNextTick(now.millisecondsSinceMidnight));
    ReadInput(pc, deadline);
    now = clock_();
    if (TicksAt(now.millisecondsSinceMidnight) != ticks) break;
    // Input that came early ends a round sooner; only a deadline reached
    // with the count unmoved counts toward giving up.
    if (now.steady >= deadline) ++round;
  }
  return TicksAt(now.millisecondsSinceMidnight);
}

void Display::End() {
  Close();
  userScreen_.Hide(false);
}

}  // namespace platform::display
