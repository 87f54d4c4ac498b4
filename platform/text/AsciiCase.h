// Case changes of the ASCII letters alone: a..z and A..Z change, every other
// byte stays as it is, the code page's accented letters included. The DOS
// names have their own upper case, which knows CP852 (Cp852Case.h).
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}
inline std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

}  // namespace platform::text
