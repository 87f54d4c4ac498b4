// X11's Glyph Bitmap Distribution Format (BDF 2.1), for fonts whose glyphs
// fit a cell 8 pixels wide.
#pragma once

#include <string>
#include <string_view>

#include "fontformats/Font.h"

namespace fontformats {

bool LooksLikeBdf(std::string_view text);

// A font registered as ISO10646 (or ISO8859-1) becomes a Unicode font, one
// glyph per character; one registered as an IBM code page ("IBM", "CP852")
// keeps its glyphs at their byte positions with that code page; any other
// keeps them at their byte positions with none. FormatError naming the line
// for damaged input, and for glyphs wider than 8 pixels or outside the
// font's bounding box.
Font ReadBdf(std::string_view text);

// A code-page font (codePage set) is written in its byte order, registered
// as "IBM" "CPnnn"; a Unicode font one glyph per character of its table,
// registered as ISO10646-1. `name` goes into the FONT line's family field.
std::string WriteBdf(const Font& font, std::string_view name);

}  // namespace fontformats
