#include "fontformats/CodePageOrder.h"

#include <algorithm>
#include <optional>

#include "codepages/CodePages.h"
#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

using codepages::CodePageTable;

// Whether `glyph`'s table lists `c`.
bool Lists(const Font& font, int glyph, char32_t c) {
  const auto& entry = font.unicode[static_cast<std::size_t>(glyph)];
  return std::find(entry.begin(), entry.end(), std::u32string(1, c)) != entry.end();
}

// The glyph of `font` (which has a Unicode table) for `byte` of the code page
// `table`: the glyph at the byte's own position when it shows the byte's
// character (a character can be on two glyphs, as CP852's section sign at
// 15h and F5h), else the first glyph showing it.
std::optional<int> SourceGlyph(const Font& font, const CharacterIndex& index,
                               const CodePageTable& table, int byte) {
  char32_t distinct = codepages::DistinctCharacter(table, byte);
  char32_t shown = table[static_cast<std::size_t>(byte)];
  if (byte < font.GlyphCount() && (Lists(font, byte, distinct) || Lists(font, byte, shown))) {
    return byte;
  }
  for (char32_t c : {distinct, shown}) {
    if (std::optional<int> glyph = index.GlyphListing(c)) return glyph;
  }
  return std::nullopt;
}

// `font` itself when it has a Unicode table; else a copy carrying the table
// of the code page it follows. FormatError when neither is there.
Font WithCharacters(const Font& font) {
  if (font.HasUnicodeTable()) return font;
  if (font.codePage && codepages::FindCodePage(*font.codePage) && font.GlyphCount() >= 256) {
    return WithCodePageTable(font, *font.codePage);
  }
  throw FormatError(
      "the characters of the glyphs are unknown: the font has neither a Unicode table nor a "
      "code page with a table (" +
      codepages::KnownCodePageList() + ")");
}

const CodePageTable& TableOf(int codePage) {
  const CodePageTable* table = codepages::FindCodePage(codePage);
  if (!table) {
    throw FormatError("code page " + std::to_string(codePage) + " is not one the program knows (" +
                      codepages::KnownCodePageList() + ")");
  }
  return *table;
}

std::vector<std::vector<std::u32string>> DistinctTable(const CodePageTable& table, int glyphs) {
  std::vector<std::vector<std::u32string>> unicode(static_cast<std::size_t>(glyphs));
  for (int byte = 0; byte < 256 && byte < glyphs; ++byte) {
    unicode[byte].emplace_back(1, codepages::DistinctCharacter(table, byte));
  }
  return unicode;
}

}  // namespace

Font WithCodePageTable(Font font, int codePage) {
  font.codePage = codePage;
  const CodePageTable* table = codepages::FindCodePage(codePage);
  if (table && !font.HasUnicodeTable()) font.unicode = DistinctTable(*table, font.GlyphCount());
  return font;
}

CodePageFont ToCodePage(const Font& font, int codePage) {
  const CodePageTable& table = TableOf(codePage);
  CodePageFont result;
  result.font.height = font.height;
  result.font.codePage = codePage;
  result.font.unicode = DistinctTable(table, 256);
  if (font.codePage == codePage && font.GlyphCount() >= 256) {
    result.font.bitmaps = font.bitmaps.substr(0, static_cast<std::size_t>(256) * font.height);
    return result;
  }
  Font source = WithCharacters(font);
  CharacterIndex index(source);
  result.font.bitmaps.assign(static_cast<std::size_t>(256) * font.height, '\0');
  for (int byte = 0; byte < 256; ++byte) {
    if (std::optional<int> glyph = SourceGlyph(source, index, table, byte)) {
      result.font.bitmaps.replace(static_cast<std::size_t>(byte) * font.height, font.height,
                                  source.Glyph(*glyph));
    } else if (byte != 0) {
      // A VGA shows 00h blank, so a font without it loses nothing.
      result.missing.push_back(byte);
    }
  }
  return result;
}

int CodePageCoverage(const Font& font, int codePage) {
  const CodePageTable& table = TableOf(codePage);
  Font source = WithCharacters(font);
  CharacterIndex index(source);
  int covered = 0;
  for (int byte = 1; byte < 256; ++byte) {
    covered += SourceGlyph(source, index, table, byte).has_value();
  }
  return covered;
}

}  // namespace fontformats
