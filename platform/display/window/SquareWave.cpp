#include "platform/display/window/SquareWave.h"

#include <cmath>

namespace platform::display::window {

std::vector<std::int16_t> SquareWave(int hertz, int ticks, int sampleRate, std::int16_t amplitude) {
  if (ticks <= 0 || sampleRate <= 0) return {};
  auto count = static_cast<std::size_t>(std::lround(ticks * kSecondsPerTick * sampleRate));
  std::vector<std::int16_t> samples(count, 0);
  if (hertz <= 0 || 2 * hertz > sampleRate) return samples;
  // The phase runs in whole samples times hertz, so that it never drifts.
  std::int64_t period = sampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    std::int64_t phase = (static_cast<std::int64_t>(i) * hertz) % period;
    samples[i] = 2 * phase < period ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace platform::display::window
