// GNU Unifont's .hex format: one line per glyph, "CODEPOINT:BITMAP" in hex,
// 16 rows; 32 digits a glyph 8 pixels wide, 64 one 16 pixels wide.
#pragma once

#include <string>
#include <string_view>

#include "fontformats/Font.h"
#include "fontformats/GlyphsLeftOut.h"

namespace fontformats {

inline constexpr int kHexGlyphHeight = 16;

// True when the text starts as a .hex line does.
bool LooksLikeUnifontHex(std::string_view text);

struct HexFont {
  Font font;              // the 8-wide glyphs, each listing its code point
  GlyphsLeftOut leftOut;  // the glyphs 16 pixels wide, and later lines for a code point
};

// The first line for each code point gives its glyph; a later one is left
// out and counted. FormatError naming the line when one is neither blank
// nor a glyph, or names a surrogate code point (U+D800..DFFF), which is no
// character.
HexFont ReadUnifontHex(std::string_view text);

// One line per character of the font's Unicode table (single characters, in
// code point order); FormatError when the glyphs are not 16 rows or the font
// has no Unicode table, or no glyph with a single character.
std::string WriteUnifontHex(const Font& font);

}  // namespace fontformats
