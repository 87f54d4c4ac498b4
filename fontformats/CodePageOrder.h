// Putting fonts into a code page's byte order, through the characters their
// glyphs show.
//
// A code-page font (raw, .CPI) says nothing of its characters beyond its code
// page; a Unicode font (PSF with a table, .hex, an ISO 10646 BDF) says which
// glyph shows which character. These functions turn either into the other.
#pragma once

#include <utility>
#include <vector>

#include "fontformats/CharacterIndex.h"
#include "fontformats/Font.h"

namespace fontformats {

// `font`, whose first 256 glyphs follow `codePage`, with codePage set and,
// when the program knows the code page and the font has no table yet, the
// Unicode table that names each byte's character (codepages::
// DistinctCharacter, so that every glyph gets a character of its own).
Font WithCodePageTable(Font font, int codePage);

struct CodePageFont {
  Font font;                 // 256 glyphs in the code page's order, with its table
  std::vector<int> missing;  // bytes 01h..FFh for which the source has no glyph (left blank)
};

// The 256 glyphs of `codePage` taken from `font`. A font already in that code
// page is kept as it is; otherwise each byte gets the glyph the source's
// Unicode table lists for its character (the glyph at the byte's own
// position when several list it), or the source's code page's. FormatError
// when the program has no table for `codePage`, or when the source's
// characters are unknown.
CodePageFont ToCodePage(const Font& font, int codePage);

// How many of the bytes 01h..FFh of `codePage` the font has a glyph for.
int CodePageCoverage(const Font& font, int codePage);

}  // namespace fontformats
