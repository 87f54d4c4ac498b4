// Glyphs a font cannot keep (BDF codes past a code page's 255, a second
// glyph for a code, .hex glyphs 16 pixels wide) are counted by their
// reader, and of glyphs coded alike the first is the one kept.
#include <gtest/gtest.h>

#include <functional>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/UnifontHex.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats {
namespace {

using fontformats_testing::HexLine;
using fontformats_testing::WithGlyph;

// `bdf` with its CHARSET lines replaced.
std::string WithCharset(std::string bdf, const std::string& lines) {
  // The text must hold exactly these two lines: if they are not found, replace throws out_of_range
  // instead of returning the font unchanged.
  const std::string& charset = fontformats_testing::kCp852Charset;
  return bdf.replace(bdf.find(charset), charset.size(), lines);
}

// A BDF font registered as ISO 10646: glyph g shows U+0100 + g.
std::string UnicodeBdf() {
  // Glyph 65 thus shows U+0141, the code that a case below gives a second time.
  Font font = fontformats_testing::PatternFont(16);
  font.unicode.resize(256);
  for (int g = 0; g < 256; ++g) font.unicode[g] = {std::u32string(1, 0x100 + g)};
  return WriteBdf(font, "test");
}

// What both readers return, in one shape, so that one loop can check BDF and .hex alike.
struct Read {
  Font font;
  GlyphsLeftOut leftOut;
};

Read OfBdf(const std::string& text) {
  // Only the font is moved from, so the counts can still be copied after it.
  BdfFont bdf = ReadBdf(text);
  return {std::move(bdf.font), bdf.leftOut};
}

Read OfHex(const std::string& text) {
  HexFont hex = ReadUnifontHex(text);
  return {std::move(hex.font), hex.leftOut};
}

TEST(GlyphsLeftOutTest, EachReaderCountsWhatItCannotKeepAndKeepsTheFirstOfACode) {
  const std::string cp852 = fontformats_testing::PatternBdf();
  const Font pattern = fontformats_testing::PatternFont(16);
  std::string pastByteCodes = cp852;
  // Ten codes, 256 to 265, each one past what a byte can hold, which is where the expected count
  // of 10 comes from. WithGlyph puts them behind the pattern's own glyphs.
  for (int code = 256; code <= 265; ++code) pastByteCodes = WithGlyph(pastByteCodes, code, '\x81');
  struct Case {
    const char* name;
    // Reading waits until the loop calls this. The functions capture the test's strings by
    // reference, so they must not outlive it.
    std::function<Read()> read;
    // In the order wide, past the byte codes, repeated.
    GlyphsLeftOut leftOut;
    int glyphs;
    int glyph;             // a glyph to look at
    std::string expected;  // its rows
  };
  // The added glyphs have rows unlike glyph 65 of the pattern, so keeping the second of two would
  // show in the comparison.
  const std::string ones(16, '\xFF'), pattern65(pattern.Glyph(65));
  // The glyph coded -1 has no code to clash with, so it is kept as the 257th, at index 256. In
  // .hex, 32 digits are 16 rows of one byte and 64 digits 16 rows of two, which makes the glyph
  // too wide. The row given as -1 is spelled FF.
  const Case cases[] = {
      {"CP852 BDF, codes 256 to 265",
       [&] { return OfBdf(pastByteCodes); },
       {0, 10, 0},
       256,
       65,
       pattern65},
      {"CP852 BDF, a second 65",
       [&] { return OfBdf(WithGlyph(cp852, 65, '\xFF')); },
       {0, 0, 1},
       256,
       65,
       pattern65},
      {"BDF of an unknown character set, code 300",
       [&] { return OfBdf(WithGlyph(WithCharset(cp852, "CHARSET_REGISTRY \"KOI8\"\n"), 300, 1)); },
       {0, 1, 0},
       256,
       65,
       pattern65},
      {"CP852 BDF, an unencoded glyph kept",
       [&] { return OfBdf(WithGlyph(cp852, -1, '\xFF')); },
       {0, 0, 0},
       257,
       256,
       ones},
      {"ISO 10646 BDF, a second U+0141",
       [&] { return OfBdf(WithGlyph(UnicodeBdf(), 0x141, 1)); },
       {0, 0, 1},
       256,
       65,
       pattern65},
      {".hex, a second 0041",
       [&] { return OfHex(HexLine("0041", '\x18') + HexLine("0042", 1) + HexLine("0041", -1)); },
       {0, 0, 1},
       2,
       0,
       std::string(16, '\x18')},
      {".hex, a glyph 16 pixels wide",
       [&] { return OfHex(HexLine("0041", '\x18') + HexLine("4E00", 1, 64)); },
       {1, 0, 0},
       1,
       0,
       std::string(16, '\x18')},
  };
  for (const Case& c : cases) {
    Read read = c.read();
    EXPECT_EQ(read.leftOut.wide, c.leftOut.wide) << c.name;
    EXPECT_EQ(read.leftOut.pastByteCodes, c.leftOut.pastByteCodes) << c.name;
    EXPECT_EQ(read.leftOut.repeatedCodes, c.leftOut.repeatedCodes) << c.name;
    // Stops the test here, because the next line looks up a glyph by index and needs it to exist.
    ASSERT_EQ(read.font.GlyphCount(), c.glyphs) << c.name;
    EXPECT_EQ(read.font.Glyph(c.glyph), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace fontformats
