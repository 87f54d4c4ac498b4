// The short high tone with which the toolkit and the editor refuse a key: a
// letter in a digit field, a step past code 0 or 255, a code that does not
// exist.
#pragma once

#include "platform/machine/Console.h"

namespace textui {

inline constexpr int kRefusalHertz = 5000;
inline constexpr int kRefusalTicks = 1;

inline void RefusalTone(platform::machine::Console& console) {
  console.Sound(kRefusalHertz, kRefusalTicks);
}

}  // namespace textui
