// Code page 852 (Central European DOS) and the glyphs a VGA shows for its
// control bytes.
//
// The whole program speaks CP852: every text on the emulated screen is one byte
// per cell. The table below gives, for each byte, the Unicode character a VGA
// text screen shows for it with its standard font. Bytes 01h..1Fh and 7Fh are
// the VGA's symbol glyphs (smileys, arrows, the house), not control characters,
// and byte 00h shows as a blank. Displays use it to draw cells; the keyboard
// path uses the reverse lookup to turn a typed character into its CP852 byte.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "codepages/CodePage852.h"

namespace platform::text {

// The table itself is the code-page library's, which the font converter
// shares, so the screen and the converted fonts cannot disagree on a byte.
inline constexpr const codepages::CodePageTable& kCp852ToUnicode = codepages::kCp852;
static_assert(kCp852ToUnicode.size() == 256, "one entry per CP852 byte");

// The CP852 byte of a Unicode character, or nothing when CP852 lacks it.
// Printable bytes 20h..FFh are preferred over the VGA symbols of the control
// range, so that U+00A7 (section sign) gives F5h and a blank gives 20h.
constexpr std::optional<std::uint8_t> UnicodeToCp852(char32_t c) {
  for (int i = 0x20; i < 0x100; ++i) {
    if (kCp852ToUnicode[i] == c) return static_cast<std::uint8_t>(i);
  }
  for (int i = 1; i < 0x20; ++i) {
    if (kCp852ToUnicode[i] == c) return static_cast<std::uint8_t>(i);
  }
  if (c == 0) return std::uint8_t{0};
  return std::nullopt;
}

}  // namespace platform::text
