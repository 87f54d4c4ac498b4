#include "textui/Toolkit.h"

#include "platform/text/AsciiCase.h"

namespace textui {

int DecodeColour(char c, int low, int high, int fallback) {
  // The character's code (as an unsigned byte) counts up from "0"; anything
  // outside the routine's range, a blank included, asks for its default.
  const int value = static_cast<unsigned char>(c) - '0';
  return value < low || value > high ? fallback : value;
}

bool IsExitKey(const std::string& key, const std::string& exitKeys) {
  const std::size_t at = exitKeys.find(platform::text::UpperAscii(key));
  if (at == std::string::npos) return false;
  return at == 0 || exitKeys[at - 1] != '\0';
}

}  // namespace textui
