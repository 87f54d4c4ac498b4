// The PC timer on the host clock: ticks since local midnight, 1193182 / 65536
// (about 18.2065) per second, as the BIOS counts them in 0:046C.
#pragma once

#include <cstdint>

namespace platform::display::terminal {

inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
// The BIOS count wraps at midnight after 1800B0h ticks.
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;

// The tick count at a moment given in seconds since midnight.
constexpr std::uint32_t TickAt(double secondsSinceMidnight) {
  if (secondsSinceMidnight <= 0) return 0;
  auto ticks = static_cast<std::uint32_t>(secondsSinceMidnight * kTicksPerSecond);
  return ticks < kTicksPerDay ? ticks : kTicksPerDay - 1;
}

// Seconds since midnight at which a tick begins.
constexpr double TickStart(std::uint32_t tick) {
  return tick / kTicksPerSecond;
}

// Seconds since local midnight now, from the real-time clock.
double SecondsSinceLocalMidnight();

// Sleeps for the given seconds (at most one tick's worth is ever asked); a
// signal cuts the sleep short.
void SleepSeconds(double seconds);

}  // namespace platform::display::terminal
