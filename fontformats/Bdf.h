// X11's Glyph Bitmap Distribution Format (BDF 2.1), for fonts whose glyphs
// fit a cell 8 pixels wide.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fontformats/Font.h"
#include "fontformats/GlyphsLeftOut.h"

namespace fontformats {

bool LooksLikeBdf(std::string_view text);

struct BdfFont {
  Font font;
  // The character set the font names when it is none the reader has a
  // table for ("ISO8859-2", "IBM-CP1250"; "" when it names none): its
  // glyphs are then at their byte positions with no code page, and only the
  // user can say which one they follow. Empty for a known character set.
  std::optional<std::string> unknownCharset;
  // Glyphs coded past 255 in a font of byte positions, and glyphs whose
  // code an earlier glyph of the file has: the first glyph of a code is
  // kept.
  GlyphsLeftOut leftOut;
};

// A font registered as ISO10646 (or ISO8859-1) becomes a Unicode font, one
// glyph per character (unencoded glyphs kept, with no character); one
// registered as an IBM code page the program knows ("IBM" "CP852") keeps
// its glyphs at their byte positions with that code page; any other keeps
// them at their byte positions, naming its character set. Of glyphs coded
// alike the first is kept; those coded past 255 at byte positions, and the
// later ones coded alike, are counted in leftOut. FormatError
// naming the line for damaged input, for glyphs wider than 8 pixels or
// outside the font's bounding box, and for surrogate code points.
BdfFont ReadBdf(std::string_view text);

// A code-page font (codePage set) is written in its byte order, registered
// as "IBM" "CPnnn"; a Unicode font one glyph per character of its table,
// registered as ISO10646-1. Every other glyph follows, unencoded
// (ENCODING -1), so that none is lost. `name` goes into the FONT line's
// family field.
std::string WriteBdf(const Font& font, std::string_view name);

}  // namespace fontformats
