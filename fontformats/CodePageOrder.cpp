#include "fontformats/CodePageOrder.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "codepages/CodePages.h"
#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

using codepages::CodePageTable;

// The glyphs a font's Unicode table offers for each character.
class CharacterIndex {
 public:
  // `font` has a Unicode table and must outlive the index.
  explicit CharacterIndex(const Font& font) : font_(font) {
    for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
      for (const std::u32string& s : font.unicode[glyph]) {
        if (s.size() == 1) glyphOf_.try_emplace(s[0], glyph);
      }
    }
  }

  // The source glyph for `byte` of the code page `table`: the glyph at the
  // byte's own position when it shows the byte's character (a character can
  // be on two glyphs, as CP852's section sign at 15h and F5h), else the first
  // glyph showing it.
  std::optional<int> Find(const CodePageTable& table, int byte) const {
    char32_t distinct = codepages::DistinctCharacter(table, byte);
    char32_t shown = table[static_cast<std::size_t>(byte)];
    if (byte < font_.GlyphCount() && (Shows(byte, distinct) || Shows(byte, shown))) return byte;
    for (char32_t c : {distinct, shown}) {
      auto found = glyphOf_.find(c);
      if (found != glyphOf_.end()) return found->second;
    }
    return std::nullopt;
  }

 private:
  bool Shows(int glyph, char32_t c) const {
    const auto& entry = font_.unicode[static_cast<std::size_t>(glyph)];
    return std::find(entry.begin(), entry.end(), std::u32string(1, c)) != entry.end();
  }

  const Font& font_;
  std::unordered_map<char32_t, int> glyphOf_;
};

// `font` itself when it has a Unicode table; else a copy carrying the table
// of the code page it follows. FormatError when neither is there.
Font WithCharacters(const Font& font) {
  if (font.HasUnicodeTable()) return font;
  if (font.codePage && codepages::FindCodePage(*font.codePage) && font.GlyphCount() >= 256) {
    return WithCodePageTable(font, *font.codePage);
  }
  throw FormatError(
      "the characters of the glyphs are unknown: the font has neither a Unicode table nor a "
      "code page with a table (437, 850, 852, 866)");
}

const CodePageTable& TableOf(int codePage) {
  const CodePageTable* table = codepages::FindCodePage(codePage);
  if (!table) {
    throw FormatError("code page " + std::to_string(codePage) +
                      " is not one the program knows (437, 850, 852, 866)");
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
    if (std::optional<int> glyph = index.Find(table, byte)) {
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
  for (int byte = 1; byte < 256; ++byte) covered += index.Find(table, byte).has_value();
  return covered;
}

std::vector<std::pair<char32_t, int>> CharacterGlyphs(const Font& font) {
  std::unordered_map<char32_t, int> glyphOf;
  for (int glyph = 0; glyph < static_cast<int>(font.unicode.size()); ++glyph) {
    for (const std::u32string& s : font.unicode[glyph]) {
      if (s.size() == 1) glyphOf.try_emplace(s[0], glyph);
    }
  }
  std::vector<std::pair<char32_t, int>> pairs(glyphOf.begin(), glyphOf.end());
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace fontformats
