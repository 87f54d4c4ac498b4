// Debian's console fonts, which no one here wrote: every one 8 pixels wide
// reads, and goes into CP852 order through its Unicode table; the others are
// refused for their width, never misread.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"

namespace fontformats {
namespace {

using fontformats_testing::FilesEndingWith;
using fontformats_testing::kConsoleFonts;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The width a PSF header states, read by hand.
int StatedWidth(const std::string& psf) {
  if (IsPsf1(psf)) return 8;
  auto byte = [&](int i) { return static_cast<int>(static_cast<unsigned char>(psf[i])); };
  return byte(28) | byte(29) << 8 | byte(30) << 16 | byte(31) << 24;
}

TEST(ConsoleFontsTest, EveryEightPixelWideFontReadsAndGoesIntoCodePage852) {
  std::vector<std::filesystem::path> files = FilesEndingWith(kConsoleFonts, ".psf.gz");
  ZNAKOPIS_NEEDS(!files.empty(), "console-setup-linux and console-data are not installed");
  int converted = 0, tooWide = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    std::string psf = Gunzip(ReadFile(path));
    if (StatedWidth(psf) != 8) {
      try {
        ReadPsf(psf);
        ADD_FAILURE() << "a font " << StatedWidth(psf) << " pixels wide was read";
      } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("pixels wide"), std::string::npos) << e.what();
      }
      ++tooWide;
      continue;
    }
    Font font = ReadPsf(psf);
    ASSERT_GE(font.GlyphCount(), 256);
    ASSERT_EQ(font.bitmaps.size(), static_cast<std::size_t>(font.GlyphCount()) * font.height);
    if (!font.HasUnicodeTable()) font = WithCodePageTable(font, 437);
    CodePageFont cp852 = ToCodePage(font, 852);
    ASSERT_EQ(cp852.font.GlyphCount(), 256);
    EXPECT_EQ(cp852.font.unicode.size(), 256u);
    EXPECT_EQ(static_cast<int>(cp852.missing.size()), 255 - CodePageCoverage(font, 852));
    ++converted;
  }
  EXPECT_GT(converted, 100);
  EXPECT_GT(tooWide, 0);
}

// A font whose table is known: console-setup's Lat2 fonts are ISO 8859-2,
// so every letter of Czech is there.
TEST(ConsoleFontsTest, Latin2FontHasEveryCzechLetterAtItsCodePage852Byte) {
  std::filesystem::path path = kConsoleFonts / "Lat2-Terminus16.psf.gz";
  ZNAKOPIS_NEEDS(std::filesystem::exists(path), "console-setup-linux is not installed");
  Font font = ReadPsf(Gunzip(ReadFile(path)));
  CodePageFont cp852 = ToCodePage(font, 852);
  // Č, č, Ř, ř, Ů, ů, Ž, ž at their CP852 bytes.
  const std::pair<int, char32_t> letters[] = {{0xAC, U'Č'}, {0x9F, U'č'}, {0xFC, U'Ř'},
                                              {0xFD, U'ř'}, {0xDE, U'Ů'}, {0x85, U'ů'},
                                              {0xA6, U'Ž'}, {0xA7, U'ž'}};
  std::vector<std::pair<char32_t, int>> glyphs = CharacterGlyphs(font);
  for (const auto& letter : letters) {
    // By name, not as a structured binding: clang 14 cannot capture those.
    int byte = letter.first;
    char32_t c = letter.second;
    auto found = std::find_if(glyphs.begin(), glyphs.end(), [&](auto& p) { return p.first == c; });
    ASSERT_NE(found, glyphs.end());
    EXPECT_EQ(cp852.font.Glyph(byte), font.Glyph(found->second)) << std::hex << byte;
    EXPECT_EQ(std::count(cp852.missing.begin(), cp852.missing.end(), byte), 0);
  }
}

}  // namespace
}  // namespace fontformats
