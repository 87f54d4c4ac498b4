// UTF-8, the form in which the host, the source's literals, PSF2 Unicode
// tables and the command line carry characters.
//
// Pure functions over strings; the decoder is constexpr so that the
// compile-time CP852 literals read their UTF-8 through it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace codepages {

inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// Appends the UTF-8 form of `c` (a code point up to U+10FFFF).
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes the character at text[at] and moves `at` past it; nothing for a
// broken, overlong, surrogate or out-of-range sequence, `at` then left
// unchanged (a caller that goes on skips the one byte: what follows it is
// read again from the next byte).
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || at + extra >= text.size()) return std::nullopt;
  char32_t c = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr auto kSmallest = std::to_array<char32_t>({0, 0x80, 0x800, 0x10000});
  if (c < kSmallest[extra] || c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF)) {
    return std::nullopt;
  }
  at += extra + 1;
  return c;
}

// "U+00E9", as listings and reports name a character.
inline std::string CodePointName(char32_t c) {
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "U+%04X", static_cast<unsigned>(c));
  return name.data();
}

}  // namespace codepages
