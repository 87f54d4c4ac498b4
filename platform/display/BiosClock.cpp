/*
 * Takes the steady time and the local time of day in one look, so deadlines and the BIOS count
 * start from nearly the same moment.
 */
#include "platform/display/BiosClock.h"

namespace platform::display {

std::int64_t MillisecondsOfDay(const std::tm& local, long nanoseconds) {
  std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  std::int64_t ms = seconds * 1000 + nanoseconds / 1'000'000;
  // Second 60 at 23:59 gives 86,400,000 or more, which TicksAt would turn into kTicksPerDay
  // itself.
  return ms < kMillisecondsPerDay ? ms : kMillisecondsPerDay - 1;
}

ClockReading ReadHostClock() {
  ClockReading reading{.steady = std::chrono::steady_clock::now()};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  reading.millisecondsSinceMidnight = MillisecondsOfDay(local, now.tv_nsec);
  return reading;
}

}  // namespace platform::display
