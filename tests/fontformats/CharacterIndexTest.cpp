// Which glyph shows which character: the first glyph listing it, the first
// drawn for it, sequences left out, and table entries past the last glyph
// ignored.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fontformats/CharacterIndex.h"

namespace fontformats {
namespace {

// Three glyphs of one row; the table has a fourth entry that no glyph backs.
Font SmallFont() {
  Font font;
  font.height = 1;
  font.bitmaps = std::string("\x01\x02\x03", 3);
  font.unicode = {
      {U"B", U"A"},              // drawn for B, a stand-in for A
      {U"A"},                    // drawn for A
      {U"e\u0301", U"E", U"B"},  // a sequence, then E drawn for, B a stand-in
      {U"Z"},                    // past the last glyph
  };
  return font;
}

TEST(CharacterIndexTest, FindsTheFirstGlyphListingACharacterAndTheFirstDrawnForIt) {
  struct Case {
    char32_t c;
    std::optional<int> listing;
    std::optional<int> drawnFor;
  };
  const auto cases = std::to_array<Case>({
      {U'A', 0, 1},
      {U'B', 0, 0},
      {U'E', 2, 2},  // the sequence before it does not count as the glyph's first
      {U'e', std::nullopt, std::nullopt},
      {U'\u0301', std::nullopt, std::nullopt},
      {U'Z', std::nullopt, std::nullopt},
      {U'Q', std::nullopt, std::nullopt},
  });
  CharacterIndex index(SmallFont());
  for (const Case& c : cases) {
    EXPECT_EQ(index.GlyphListing(c.c), c.listing) << static_cast<unsigned>(c.c);
    EXPECT_EQ(index.GlyphDrawnFor(c.c), c.drawnFor) << static_cast<unsigned>(c.c);
  }
}

TEST(CharacterIndexTest, ListsEachCharacterOnceInCodePointOrder) {
  std::vector<std::pair<char32_t, int>> expected = {{U'A', 0}, {U'B', 0}, {U'E', 2}};
  EXPECT_EQ(CharacterGlyphs(SmallFont()), expected);
  Font noTable;
  noTable.height = 1;
  noTable.bitmaps = "x";
  EXPECT_TRUE(CharacterGlyphs(noTable).empty());
}

}  // namespace
}  // namespace fontformats
