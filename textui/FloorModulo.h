// The remainder that wraps round: FloorModulo(-1, n) is n - 1, so a step
// past either end of a list or a field comes in at the other end.
#pragma once

namespace textui {

// n must be positive; the result lies in [0, n).
constexpr int FloorModulo(long long value, int n) {
  return static_cast<int>((value % n + n) % n);
}

}  // namespace textui
