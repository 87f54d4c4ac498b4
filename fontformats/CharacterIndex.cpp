/*
 * Inverts a font's glyph-to-characters table into two character-to-glyph maps in a single pass;
 * lookups and the sorted listing then read those maps and not the font.
 */
#include "fontformats/CharacterIndex.h"

#include <algorithm>

namespace fontformats {

CharacterIndex::CharacterIndex(const Font& font) {
  // A table entry past the last glyph names no glyph there is.
  int glyphs = std::min(static_cast<int>(font.unicode.size()), font.GlyphCount());
  for (int glyph = 0; glyph < glyphs; ++glyph) {
    bool first = true;
    for (const std::u32string& s : font.unicode[static_cast<std::size_t>(glyph)]) {
      if (s.size() != 1) continue;
      // Glyphs come in ascending order and try_emplace leaves an existing entry alone, so a
      // character listed on glyphs 21 and 245 stays with 21.
      glyphOf_.try_emplace(s[0], glyph);
      if (first) drawnGlyphOf_.try_emplace(s[0], glyph);
      // A sequence skipped above leaves this flag set.
      first = false;
    }
  }
}

std::optional<int> CharacterIndex::Find(const Map& map, char32_t c) {
  auto found = map.find(c);
  if (found == map.end()) return std::nullopt;
  return found->second;
}

std::vector<std::pair<char32_t, int>> CharacterIndex::InCodePointOrder() const {
  std::vector<std::pair<char32_t, int>> pairs(glyphOf_.begin(), glyphOf_.end());
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

std::vector<std::pair<char32_t, int>> CharacterGlyphs(const Font& font) {
  return CharacterIndex(font).InCodePointOrder();
}

}  // namespace fontformats
