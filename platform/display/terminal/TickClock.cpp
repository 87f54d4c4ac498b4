/*
 * Reads the local time of day as seconds with a fraction, and sleeps for such lengths.
 */
#include "platform/display/terminal/TickClock.h"

#include <time.h>

namespace platform::display::terminal {

double SecondsSinceLocalMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) / 1e9;
}

void SleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec pause{};
  // The cast drops the fraction, which goes to tv_nsec: 1.25 becomes 1 second and 250000000
  // nanoseconds.
  pause.tv_sec = static_cast<time_t>(seconds);
  pause.tv_nsec = static_cast<long>((seconds - static_cast<double>(pause.tv_sec)) * 1e9);
  nanosleep(&pause, nullptr);  // an interrupting signal ends the wait early, as wanted
}

}  // namespace platform::display::terminal
