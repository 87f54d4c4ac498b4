#include "platform/display/BiosClock.h"

#include <ctime>

namespace platform::display {

std::int64_t MillisecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  std::int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  std::int64_t ms = seconds * 1000 + now.tv_nsec / 1'000'000;
  return ms < kMillisecondsPerDay ? ms : kMillisecondsPerDay - 1;  // a leap second
}

}  // namespace platform::display
