// Which glyph of a font shows which character, from the font's Unicode
// table. Only single characters count: a sequence (a letter and its
// combining marks) names no one character.
//
// The index copies what it needs from the font when it is built and keeps no
// reference to it. A glyph's table lists first the character it was drawn
// for; the characters after it are stand-ins the font offers for want of a
// better glyph (console-setup's VGA fonts show the double box lines with
// their single-line glyphs).
#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fontformats/Font.h"

namespace fontformats {

class CharacterIndex {
 public:
  explicit CharacterIndex(const Font& font);

  // The first glyph whose table lists c.
  std::optional<int> GlyphListing(char32_t c) const { return Find(glyphOf_, c); }
  // The first glyph drawn for c: whose table lists c before any other single
  // character.
  std::optional<int> GlyphDrawnFor(char32_t c) const { return Find(drawnGlyphOf_, c); }
  // Each character with the first glyph listing it, in code point order.
  std::vector<std::pair<char32_t, int>> InCodePointOrder() const;

 private:
  using Map = std::unordered_map<char32_t, int>;
  static std::optional<int> Find(const Map& map, char32_t c);

  Map glyphOf_;
  Map drawnGlyphOf_;
};

// Each single character of the font's Unicode table with its glyph, in code
// point order; a character listed on several glyphs goes with the first.
std::vector<std::pair<char32_t, int>> CharacterGlyphs(const Font& font);

}  // namespace fontformats
