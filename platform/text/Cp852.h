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

#include "codepages/CodePages.h"

namespace platform::text {

// The table itself is the code-page library's, which the font converter
// shares, so the screen and the converted fonts cannot disagree on a byte.
inline constexpr const codepages::CodePageTable& kCp852ToUnicode = codepages::kCp852;

// The CP852 byte of a Unicode character, or nothing when CP852 lacks it
// (the code-page library's lookup, codepages::FromUnicode).
constexpr std::optional<std::uint8_t> UnicodeToCp852(char32_t c) {
  return codepages::FromUnicode(codepages::kCp852, c);
}

}  // namespace platform::text
