// The PC speaker's tone as samples: a square wave of the given frequency, as
// the timer channel feeding the speaker makes it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::display::window {

// Seconds a timer tick lasts (65536 periods of the 1193182 Hz timer clock).
inline constexpr double kSecondsPerTick = 65536.0 / 1193182.0;

// Mono 16-bit samples of `ticks` clock ticks of a square wave at `hertz`,
// starting at the beginning of its high half. A frequency of 0 or less, or one
// the sample rate cannot carry (above half of it), gives silence of the same
// length.
std::vector<std::int16_t> SquareWave(int hertz, int ticks, int sampleRate, std::int16_t amplitude);

}  // namespace platform::display::window
