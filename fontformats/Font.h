// A bitmap font 8 pixels wide, as every format here reads and writes it.
//
// A font owns its bitmaps and its Unicode table outright; readers return one
// by value and writers take it by const reference.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fontformats {

// Row counts a glyph may have: the VGA's character generator stops at 32.
inline constexpr int kMaxGlyphHeight = 32;

struct Font {
  int height = 0;       // rows of every glyph, 1..kMaxGlyphHeight
  std::string bitmaps;  // glyph n's rows at n * height, top row first, bit 7 leftmost
  // For each glyph, the characters it shows, one string each: a single
  // character, or a sequence (a letter and its combining marks). Empty when
  // the font has no Unicode table; otherwise one entry per glyph.
  std::vector<std::vector<std::u32string>> unicode;
  // The code page whose byte order the glyphs follow, when that is known
  // (raw and code-page files); a Unicode font has none.
  std::optional<int> codePage;

  int GlyphCount() const { return height > 0 ? static_cast<int>(bitmaps.size()) / height : 0; }
  bool HasUnicodeTable() const { return !unicode.empty(); }
  std::string_view Glyph(int index) const {
    return std::string_view(bitmaps).substr(static_cast<std::size_t>(index) * height, height);
  }
};

}  // namespace fontformats
