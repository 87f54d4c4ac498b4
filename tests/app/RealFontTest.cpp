// A session on a real font (tests/support/RealFonts.h).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/EditorSessionFixture.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace editor_test {
namespace {

// Bit i lands at bit 7 - i, so 0x01 becomes 0x80 and 0xC0 becomes 0x03.
std::uint8_t Reversed(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) r |= static_cast<std::uint8_t>(0x80 >> i);
  return r;
}

TEST(RealFont, InvertAndMirrorOneGlyphLeavesTheRestAlone) {
  const testing_support::RealFonts fonts;
  ZNAKOPIS_NEEDS(!fonts.Files().empty(), fonts.NoneText());
  const std::string font = testing_support::ReadHostFile(fonts.Files().front());
  ASSERT_EQ(font.size(), 4096u);

  EditorSession s(font, "REAL.FON");
  // The last key steps from A to B, so the box offsets checked below count from B.
  s.Keys({key::kF9, kIdle, key::Char('A'), key::kEnter, key::Ctrl('I'), key::Ctrl('Y'),
          key::kCtrlRight});
  EXPECT_FALSE(s.Run());

  std::string expected = font;
  for (int r = 0; r < 16; ++r) {
    // A glyph is 16 bytes, one per row: 'A' (65) takes bytes 1040 to 1055.
    auto& byte = expected[16 * 'A' + r];
    // ~ yields an int, and the cast keeps its low 8 bits: 0xC0 inverts to 0x3F, which mirrors to
    // 0xFC.
    byte = static_cast<char>(Reversed(static_cast<std::uint8_t>(~byte)));
  }
  EXPECT_EQ(s.File(), expected);
  EXPECT_EQ(s.BoxGlyph(-1), GlyphAt(expected, 'A'));
  EXPECT_EQ(s.BoxGlyph(0), GlyphAt(font, 'B'));
  EXPECT_EQ(s.BoxGlyph(1), GlyphAt(font, 'C'));
}

}  // namespace
}  // namespace editor_test
