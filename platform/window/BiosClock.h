// The BIOS timer count from the host's clock: ticks of 65536/1193182 s since
// local midnight, as the timer interrupt would have counted them.
#pragma once

#include <cstdint>

namespace platform {

// 1800B0h ticks make a day.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// The count after `milliseconds` since midnight (0 .. a day).
constexpr std::uint32_t TicksAt(std::int64_t milliseconds) {
  auto ticks = static_cast<std::uint32_t>(milliseconds * 1193182 / (65536LL * 1000));
  return ticks < kTicksPerDay ? ticks : kTicksPerDay - 1;
}

// Milliseconds after `milliseconds` until the count next changes.
constexpr std::int64_t MillisecondsToNextTick(std::int64_t milliseconds) {
  std::int64_t next = TicksAt(milliseconds) + 1;
  std::int64_t at = (next * 65536LL * 1000 + 1193182 - 1) / 1193182;
  if (at > kMillisecondsPerDay) at = kMillisecondsPerDay;
  return at - milliseconds;
}

// Milliseconds since local midnight now.
std::int64_t MillisecondsSinceMidnight();

}  // namespace platform
