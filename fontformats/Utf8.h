// UTF-8, as PSF2 Unicode tables and the command line carry it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fontformats {

// Appends the UTF-8 form of `c` (a code point up to U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

// Decodes the character at text[at] and moves `at` past it; nothing for a
// broken, overlong or out-of-range sequence (`at` is then left unchanged).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

// "U+00E9", as listings and reports name a character.
std::string CodePointName(char32_t c);

}  // namespace fontformats
