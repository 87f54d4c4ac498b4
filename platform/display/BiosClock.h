// The BIOS timer count, from the host's clock: ticks since local midnight,
// as the timer interrupt would have counted them into 0:046C. The BIOS rolls
// its count over at 1800B0h, so a day is spread evenly over that many ticks
// (18.2065 a second, the timer's 1193182 Hz / 65536 to five digits). Every
// display's clock is this one: the count and the time to the next tick come
// from the same formula, so a wait for the next tick ends on it.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

namespace platform::display {

// 1800B0h ticks make a day.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// The count after `milliseconds` since midnight (0 .. a day).
constexpr std::uint32_t TicksAt(std::int64_t milliseconds) {
  return static_cast<std::uint32_t>(milliseconds * kTicksPerDay / kMillisecondsPerDay);
}

// Milliseconds after `milliseconds` until the count next changes (at the end
// of the day it goes back to 0).
constexpr std::int64_t MillisecondsToNextTick(std::int64_t milliseconds) {
  std::int64_t next = TicksAt(milliseconds) + 1;
  std::int64_t at = (next * kMillisecondsPerDay + kTicksPerDay - 1) / kTicksPerDay;
  return at - milliseconds;
}

// The milliseconds since midnight of a local time; a leap second (second 60)
// stays in the day's last millisecond, so the count never wraps early.
std::int64_t MillisecondsOfDay(const std::tm& local, long nanoseconds);

// One look at the clock: the steady time, which deadlines are given in, and
// the local time of day, which the BIOS count follows.
struct ClockReading {
  std::chrono::steady_clock::time_point steady;
  std::int64_t millisecondsSinceMidnight = 0;
};

// The host's clock now.
ClockReading ReadHostClock();

// Where a display's time comes from: the host's clock, or a test's own.
using ClockSource = std::function<ClockReading()>;

}  // namespace platform::display
