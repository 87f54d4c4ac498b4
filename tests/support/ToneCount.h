// Counts of the tones a headless display rang.
#pragma once

#include "platform/display/HeadlessDisplay.h"

namespace testing_support {

// Tones of the given pitch and length.
inline int CountTones(const platform::display::HeadlessDisplay& display, int hertz, int ticks = 1) {
  int count = 0;
  for (const auto& tone : display.Tones()) count += tone.hertz == hertz && tone.ticks == ticks;
  return count;
}

// The short high tone of a refused key: 5000 Hz for one clock tick.
inline int RefusalTones(const platform::display::HeadlessDisplay& display) {
  return CountTones(display, 5000, 1);
}

}  // namespace testing_support
