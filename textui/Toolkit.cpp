#include "textui/Toolkit.h"

namespace textui {

int DecodeColour(char c, int low, int high, int fallback) {
  // The character's code (as an unsigned byte) counts up from "0"; anything
  // outside the routine's range, a blank included, asks for its default.
  const int value = static_cast<unsigned char>(c) - '0';
  return value < low || value > high ? fallback : value;
}

}  // namespace textui
