// The BIOS timer count from the host's clock: ticks since local midnight, as
// the timer interrupt would have counted them. The BIOS rolls its count over
// at 1800B0h, so a day is spread evenly over that many ticks (18.2065 a
// second, the timer's 1193182 Hz / 65536 to five digits).
#pragma once

#include <cstdint>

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

// Milliseconds since local midnight now.
std::int64_t MillisecondsSinceMidnight();

}  // namespace platform::display
