// The upper case of code page 852, as DOS upper-cases file names with the
// country information of that code page: a small letter becomes its capital
// where the code page holds one (č -> Č, ů -> Ů, ł -> Ł), every other byte
// stays (ß, the symbols, the VGA glyphs of the control bytes). The command
// line and the menus change a..z alone (AsciiCase.h); DOS names use this.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/Cp852.h"

namespace platform::text {

namespace detail {

// The capital of the Latin letters that code page 852 holds: ASCII, Latin-1
// and Latin Extended-A. Characters without a single capital stay.
constexpr char32_t LatinCapital(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0x00E0 && c <= 0x00FE && c != 0x00F7) return c - 0x20;
  if (c == 0x0131 || c == 0x0138) return c;  // dotless i, kra: no plain capital
  if ((c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177)) return (c % 2) ? c - 1 : c;
  if ((c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E)) return (c % 2) ? c : c - 1;
  return c;
}

constexpr std::array<std::uint8_t, 256> BuildCp852UpperCase() {
  std::array<std::uint8_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    table[byte] = static_cast<std::uint8_t>(byte);
    if (byte < 0x20 || byte == 0x7F) continue;  // VGA symbols, not letters
    const char32_t capital = LatinCapital(kCp852ToUnicode[byte]);
    if (capital == kCp852ToUnicode[byte]) continue;
    if (auto capitalByte = UnicodeToCp852(capital)) table[byte] = *capitalByte;
  }
  return table;
}

}  // namespace detail

// The upper-case byte of each CP852 byte.
inline constexpr std::array<std::uint8_t, 256> kCp852UpperCase = detail::BuildCp852UpperCase();
static_assert(kCp852UpperCase['a'] == 'A' && kCp852UpperCase[0x9F] == 0xAC,
              "a -> A, c caron -> C caron");

constexpr char UpperCp852(char c) {
  return static_cast<char>(kCp852UpperCase[static_cast<unsigned char>(c)]);
}

inline std::string UpperCp852(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperCp852(c);
  return out;
}

}  // namespace platform::text
