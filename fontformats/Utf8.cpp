/*
 * Encodes and decodes single code points as UTF-8 and formats their U+ names. The decoder moves
 * `at` only after every check has passed.
 */
#include "fontformats/Utf8.h"

#include <cstdio>

namespace fontformats {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9, for example, becomes C3h A9h.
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

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  if (at >= text.size()) return std::nullopt;
  auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // Counts the continuation bytes; 80h..BFh cannot lead, and C0h and C1h could only start overlong
  // forms.
  int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || at + extra >= text.size()) return std::nullopt;
  // Keeps the lead byte's payload: the mask is 1Fh, 0Fh or 07h for one, two or three continuation
  // bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms: E0h 80h 80h decodes to 0, below the 800h that three bytes require.
  if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at += extra + 1;
  return c;
}

std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

}  // namespace fontformats
