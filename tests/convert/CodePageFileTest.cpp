// Fonts taken from code-page files on the command line: which code page and
// height by default and on request, and what --list tells of them.
#include <gtest/gtest.h>

#include "fontformats/Gzip.h"
#include "fontformats/RawFont.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/CpiFixture.h"
#include "tests/support/Needs.h"

namespace convert {
namespace {

using convert_testing::Convert;
using fontformats_testing::FixtureGlyphs;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

// The 16-row form of `glyphs` (256 glyphs of `height` rows), centred.
std::string Padded(const std::string& glyphs, int height) {
  std::string out;
  int top = (16 - height) / 2;
  for (int g = 0; g < 256; ++g) {
    out += std::string(top, '\0') + glyphs.substr(g * height, height) +
           std::string(16 - height - top, '\0');
  }
  return out;
}

TEST(CodePageFileTest, TheChosenFontComesOutExactly) {
  TempFolder folder;
  std::string cpi = (folder.Path() / "EGA.CPI").string();
  WriteHostFile(cpi, fontformats_testing::FontLayoutCpi({{850, {14, 8}}, {852, {16, 14, 8}}}));
  std::string fon = (folder.Path() / "OUT.FON").string();
  std::string f14 = (folder.Path() / "OUT.F14").string();
  struct Case {
    std::vector<std::string> options;
    std::string output;
    std::string expected;
  };
  const Case cases[] = {
      // The first code page, its tallest font, grown to 16 rows.
      {{}, fon, Padded(FixtureGlyphs(850, 14), 14)},
      {{"--codepage", "852"}, fon, FixtureGlyphs(852, 16)},
      {{"--cpi-page", "852", "--cpi-size", "8"}, fon, Padded(FixtureGlyphs(852, 8), 8)},
      {{"--cpi-page=850", "--cpi-size=14"}, f14, FixtureGlyphs(850, 14)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {cpi, c.output};
    args.insert(args.end(), c.options.begin(), c.options.end());
    convert_testing::Outcome outcome = Convert(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadHostFile(c.output), c.expected) << testing::PrintToString(c.options);
  }
  convert_testing::Outcome missing = Convert({cpi, fon, "--cpi-page", "850", "--cpi-size", "16"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, cpi +
                             ": no 8x16 font for code page 850 (the file holds 850 8x14, 850 8x8, "
                             "852 8x16, 852 8x14, 852 8x8)\n");
}

// A font of fewer glyphs than a code page has is the input's fault; --list
// shows how many each font has.
TEST(CodePageFileTest, AFontOfTooFewGlyphsIsBlamedOnTheInput) {
  TempFolder folder;
  std::string cpi = (folder.Path() / "SHORT.CPI").string();
  std::string bytes = fontformats_testing::FontLayoutCpi({{850, {16}}});
  // The font's glyph count, after the file header, the code page's
  // entry and its information header, and the font's size and aspect.
  const std::size_t countAt = 0x19 + 0x1C + 6 + 4;
  ASSERT_EQ(bytes.substr(countAt, 2), std::string("\x00\x01", 2));
  bytes[countAt] = '\x80';
  bytes[countAt + 1] = '\x00';
  WriteHostFile(cpi, bytes);
  std::string fon = (folder.Path() / "OUT.FON").string();
  convert_testing::Outcome outcome = convert_testing::RunBinary(cpi + " " + fon, folder);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            cpi + ": the 8x16 font of code page 850 has 128 glyphs, not the 256 of a code page\n");
  EXPECT_FALSE(std::filesystem::exists(fon));
  convert_testing::Outcome list = convert_testing::RunBinary("--list " + cpi, folder);
  EXPECT_NE(list.out.find("code page 850 EGA: 8x16, 128 glyphs each\n"), std::string::npos)
      << list.out;
}

// A small compressed file whose 256 code pages share 15 fonts of 2 MiB each
// is listed and converted in little memory.
TEST(CodePageFileTest, CodePagesSharingFontsThroughTheBinary) {
  TempFolder folder;
  std::string cpi = (folder.Path() / "SHARED.CPI.gz").string();
  WriteHostFile(cpi, fontformats::Gzip(fontformats_testing::SharedHeaderCpi(256, 1, 15, 65535)));
  ASSERT_LT(std::filesystem::file_size(cpi), 100000u);
  convert_testing::Outcome list = convert_testing::RunBinary("--list " + cpi, folder);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("  code page 1105 EGA: 8x32"), std::string::npos) << list.err;
  std::string psf = (folder.Path() / "OUT.psf").string();
  convert_testing::Outcome outcome =
      convert_testing::RunBinary(cpi + " " + psf + " --cpi-page 1105", folder);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

// The real binary on Debian's .cp files: listed, then each font taken.
TEST(CodePageFileTest, DebianCodePageFilesListAndExtractThroughTheBinary) {
  std::filesystem::path cp = "/usr/share/consolefonts/737.cp";
  ZNAKOPIS_NEEDS(std::filesystem::exists(cp), "console-data is not installed");
  TempFolder folder;
  convert_testing::Outcome list = convert_testing::RunBinary("--list " + cp.string(), folder);
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out, cp.string() +
                          ": code-page file (code page entry layout), 1 code page\n"
                          "  code page 737 EGA: 8x16 8x14 8x8, 256 glyphs each\n");
  for (int height : {16, 14, 8}) {
    std::string out =
        (folder.Path() / ("GREEK.F" + std::to_string(100 + height).substr(1))).string();
    convert_testing::Outcome outcome = convert_testing::RunBinary(
        cp.string() + " " + out + " --cpi-size " + std::to_string(height), folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadHostFile(out).size(), 256u * height);
  }
}

}  // namespace
}  // namespace convert
