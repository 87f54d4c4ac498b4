// The table of formats: its endings, what a name says, and which format a
// content is, the tie-breaks included.
#include <gtest/gtest.h>

#include <set>

#include "fontformats/CodePageOrder.h"
#include "fontformats/FontFormats.h"
#include "fontformats/RawFont.h"
#include "tests/fontformats/CpiFixture.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats {
namespace {

// Checks the rules that the table's entries keep among themselves, then looks each ending up by
// name to see that it leads back to its own entry.
TEST(FontFormatsTest, EveryEndingIsLowerCaseAndNamesOneFormat) {
  std::set<std::string_view> seen;
  for (const FontFormat& format : AllFormats()) {
    EXPECT_FALSE(format.name.empty());
    // A format that can be read must also be recognisable by content, and the other way round.
    EXPECT_EQ(format.read != nullptr, format.sniff != nullptr) << format.name;
    // A font writer is present exactly when the output is a font, so an entry with another kind of
    // output must leave `write` null.
    EXPECT_EQ(format.write != nullptr, format.output == Output::kFont) << format.name;
    for (const Ending& ending : format.endings) {
      // `front()` needs a non-empty suffix, so an empty ending is not allowed in the table.
      EXPECT_EQ(ending.suffix.front(), '.') << ending.suffix;
      for (char c : ending.suffix) EXPECT_FALSE(c >= 'A' && c <= 'Z') << ending.suffix;
      // `seen` is shared by all formats, so an ending used by two of them fails here just like one
      // listed twice in the same format.
      EXPECT_TRUE(seen.insert(ending.suffix).second) << ending.suffix << " twice";
      std::optional<NamedFormat> named = FormatNamedBy("font" + std::string(ending.suffix));
      ASSERT_TRUE(named) << ending.suffix;
      // Compares addresses, not contents: the lookup must point into the same table that
      // AllFormats() gives out.
      EXPECT_EQ(named->format, &format) << ending.suffix;
    }
  }
}

TEST(FontFormatsTest, ANameSaysItsFormatCompressionAndHeight) {
  struct Case {
    const char* path;
    const char* format;  // nullptr: none
    bool gzip;
    std::optional<int> height;
  };
  const Case cases[] = {
      {"a.psf", "PSF", false, std::nullopt},
      {"dir.fon/A.PSF.GZ", "PSF", true, std::nullopt},
      {"x.psfu.gz", "PSF", true, std::nullopt},
      {"MUJ.FON", "raw font", false, 16},
      {"a.f14", "raw font", false, 14},
      {"a.F08", "raw font", false, 8},
      {"a.f01", "raw font", false, 1},
      {"a.f32", "raw font", false, 32},
      {"a.f33", nullptr, false, std::nullopt},
      {"a.f00", nullptr, false, std::nullopt},
      {"a.f1", nullptr, false, std::nullopt},
      {"EGA.CPI", "code-page file", false, std::nullopt},
      {"852.cp", "code-page file", false, std::nullopt},
      {"sheet.png", "PNG sheet", false, std::nullopt},
      {"MUJ.COM", "DOS font program", false, 16},
      {"a.gz", nullptr, false, std::nullopt},
      {"fon", nullptr, false, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<NamedFormat> named = FormatNamedBy(c.path);
    if (!c.format) {
      EXPECT_FALSE(named) << c.path;
      continue;
    }
    ASSERT_TRUE(named) << c.path;
    EXPECT_EQ(named->format->name, c.format) << c.path;
    EXPECT_EQ(named->gzip, c.gzip) << c.path;
    EXPECT_EQ(named->impliedHeight, c.height) << c.path;
  }
}

// What each writer makes is recognised as its own format; a bare code-page
// entry of a raw font's size is a code-page file only when named so.
TEST(FontFormatsTest, TheContentSaysTheFormatAndTheNameBreaksATie) {
  Font font = WithCodePageTable(fontformats_testing::PatternFont(16), 852);
  for (const FontFormat& format : AllFormats()) {
    if (!format.write || !format.read) continue;
    std::string bytes = format.write(font, {.name = "test"});
    EXPECT_EQ(FormatOfContent(bytes, "font"), &format) << format.name;
  }
  std::string entry = fontformats_testing::FontLayoutCpi({{852, {16}}});
  EXPECT_EQ(FormatOfContent(entry, "EGA.CPI")->name, "code-page file");
  // 28 + 6 + 6 + 4096 bytes: no raw size; cut to one, the name decides.
  std::string sized = entry.substr(0x19, 4096);
  ASSERT_TRUE(IsRawFontSize(sized.size()));
  ASSERT_TRUE(LooksLikeCpi(sized));
  EXPECT_EQ(FormatOfContent(sized, "852.cp")->name, "code-page file");
  EXPECT_EQ(FormatOfContent(sized, "852.fon")->name, "raw font");
  EXPECT_EQ(FormatOfContent("not a font", "x.psf"), nullptr);
  // Any file named .com is a DOS program, refused when not ours, rather
  // than a raw font of its size.
  EXPECT_EQ(FormatOfContent(std::string(4096, '\x90'), "X.COM")->name, "DOS font program");
  EXPECT_EQ(FormatOfContent(std::string(4096, '\x90'), "X.FON")->name, "raw font");
}

TEST(FontFormatsTest, TextsListTheFormatsOfTheTable) {
  EXPECT_EQ(ReadFormatsText(),
            "PSF, BDF, GNU Unifont .hex, DOS font program, code-page file, raw font");
  EXPECT_EQ(OutputEndingsText(),
            ".psf, .psfu, .psf.gz, .psfu.gz, .bdf, .hex, .com, .fon, .f01 to .f32, .png");
  EXPECT_EQ(RawEndingFor(16), ".fon");
  EXPECT_EQ(RawEndingFor(8), ".f08");
  EXPECT_EQ(RawEndingFor(18), ".f18");
}

}  // namespace
}  // namespace fontformats
