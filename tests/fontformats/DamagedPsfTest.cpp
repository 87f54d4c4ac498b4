// PSF files whose Unicode table no other format could carry are refused with
// a reason, so that a font read is always a font that can be written again;
// so are tables too large for any font, which would fill memory.
#include <gtest/gtest.h>

#include "fontformats/FormatError.h"
#include "fontformats/Psf.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/fontformats/TableBombs.h"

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

// A table may list kMaxUnicodeTableEntries characters and sequences in all,
// and not one more, however the file spells them.
TEST(DamagedPsf, TablesPastTheirBoundAreRefusedWithOneReason) {
  using fontformats_testing::TableBomb;
  const std::size_t most = kMaxUnicodeTableEntries;
  struct Case {
    const char* name;
    std::string bytes;
    bool refused;
  };
  const Case cases[] = {
      {"PSF 2, as many characters as may be", TableBomb::Psf2('A', most), false},
      {"PSF 2, one character more", TableBomb::Psf2('A', most + 1), true},
      {"PSF 2, as many sequences as may be", TableBomb::Psf2('\xFE', most), false},
      {"PSF 2, one sequence more", TableBomb::Psf2('\xFE', most + 1), true},
      {"PSF 1, one character more", TableBomb::Psf1(0x0041, most + 1), true},
      {"PSF 1, one sequence more", TableBomb::Psf1(0xFFFE, most + 1), true},
      {"PSF 2, 32 MiB of characters", TableBomb::Psf2('A', TableBomb::kFillingEntries), true},
      {"PSF 2, 32 MiB of sequences", TableBomb::Psf2('\xFE', TableBomb::kFillingEntries), true},
      {"PSF 1, 32 MiB of characters", TableBomb::Psf1(0x0041, TableBomb::kFillingEntries / 2),
       true},
  };
  for (const Case& c : cases) {
    try {
      Font font = ReadPsf(c.bytes);
      EXPECT_FALSE(c.refused) << c.name << " read";
      EXPECT_EQ(font.unicode.size(), static_cast<std::size_t>(font.GlyphCount())) << c.name;
    } catch (const FormatError& error) {
      EXPECT_TRUE(c.refused) << c.name << ": " << error.what();
      EXPECT_STREQ(error.what(),
                   "the Unicode table lists more than 1048576 characters and sequences, too "
                   "many for a font")
          << c.name;
    }
  }
}

}  // namespace
}  // namespace fontformats
