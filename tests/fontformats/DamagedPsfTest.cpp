// PSF files whose Unicode table no other format could carry are refused with
// a reason, so that a font read is always a font that can be written again.
#include <gtest/gtest.h>

#include "fontformats/FormatError.h"
#include "fontformats/Psf.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats {
namespace {

// A PSF 1 font whose table gives glyph 0 the one character `value`.
std::string Psf1WithFirstCharacter(std::uint16_t value) {
  Font font = fontformats_testing::PatternFont(8);
  for (int g = 0; g < font.GlyphCount(); ++g) font.unicode.push_back({std::u32string(1, U'A')});
  std::string bytes = WritePsf1(font);
  std::size_t table = 4 + font.bitmaps.size();
  bytes[table] = static_cast<char>(value & 0xFF);
  bytes[table + 1] = static_cast<char>(value >> 8);
  return bytes;
}

TEST(DamagedPsf, Psf1TableWithASurrogateIsRefusedByName) {
  EXPECT_EQ(ReadPsf(Psf1WithFirstCharacter(0x0041)).unicode[0], std::vector<std::u32string>{U"A"});
  for (std::uint16_t surrogate : {0xD800, 0xDBFF, 0xDC00, 0xDFFF}) {
    try {
      ReadPsf(Psf1WithFirstCharacter(surrogate));
      ADD_FAILURE() << "surrogate " << surrogate << " read";
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(),
                   "the Unicode table entry of glyph 0 holds a surrogate, which is no character");
    }
  }
}

}  // namespace
}  // namespace fontformats
