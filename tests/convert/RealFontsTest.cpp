// The converter on files no one here wrote: every real font
// (tests/support/RealFonts.h) there and back through each format, Debian's console fonts
// into .FON files, the PSF files it writes read by kbd's psfxtable, and the
// BDF files it writes turned into console fonts by console-setup's bdf2psf.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "codepages/Utf8.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace convert {
namespace {

using convert_testing::Convert;
using fontformats_testing::FilesEndingWith;
using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

using Table = std::map<int, std::vector<std::u32string>>;

// A Unicode table as kbd's psfxtable reads it from `psf`: one line per glyph,
// "0x041<TAB>U+0041 U+0391 U+0041, U+0301", a comma joining a sequence.
std::optional<Table> PsfxtableOf(const std::string& psf, const TempFolder& folder) {
  std::string table = (folder.Path() / "table.txt").string();
  if (testing_support::RunToEnd({.command = {"psfxtable", "-i", psf, "-ot", table}}).status != 0) {
    return std::nullopt;
  }
  Table result;
  std::istringstream in(ReadHostFile(table));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string glyph, word;
    words >> glyph;
    std::vector<std::u32string> entry;
    bool continues = false;
    while (words >> word) {
      bool comma = word.back() == ',';
      if (comma) word.pop_back();
      auto c = static_cast<char32_t>(std::stoul(word.substr(2), nullptr, 16));
      if (continues) {
        entry.back() += c;
      } else {
        entry.emplace_back(1, c);
      }
      continues = comma;
    }
    if (!entry.empty()) result[std::stoi(glyph, nullptr, 16)] = entry;
  }
  return result;
}

Table TableOf(const fontformats::Font& font) {
  Table table;
  for (int glyph = 0; glyph < static_cast<int>(font.unicode.size()); ++glyph) {
    if (!font.unicode[glyph].empty()) table[glyph] = font.unicode[glyph];
  }
  return table;
}

bool HavePsfxtable() {
  return testing_support::Installed("psfxtable");
}

// raw -> PSF2 -> raw, raw -> BDF -> raw, raw -> hex -> raw and raw -> DOS
// font program -> raw give every byte back, through the real command line
// and real files.
TEST(RealFontsTest, EveryFontOfTheCollectionComesBackFromEachFormat) {
  const testing_support::RealFonts realFonts;
  const std::vector<std::filesystem::path>& fonts = realFonts.Files();
  ZNAKOPIS_NEEDS(!fonts.empty(), realFonts.NoneText());
  TempFolder folder;
  for (const auto& path : fonts) {
    std::string raw = ReadHostFile(path);
    for (const char* through : {"via.psf", "via.bdf", "via.hex", "via.com"}) {
      std::string middle = (folder.Path() / through).string();
      std::string back = (folder.Path() / "back.fon").string();
      convert_testing::Outcome there = Convert({path.string(), middle});
      ASSERT_EQ(there.status, 0) << path << ": " << there.err;
      convert_testing::Outcome again = Convert({middle, back});
      ASSERT_EQ(again.status, 0) << path << ": " << again.err;
      EXPECT_EQ(again.err, "") << path;
      ASSERT_EQ(ReadHostFile(back), raw) << path << " through " << through;
    }
  }
  EXPECT_GE(fonts.size(), testing_support::RealFonts::MinimumOfTheBuildsFolder());
}

// Each Debian console font of 16 rows or fewer becomes an editable 16-row
// .FON file in CP852 order.
TEST(RealFontsTest, DebianConsoleFontsBecomeFonFiles) {
  std::vector<std::filesystem::path> files =
      FilesEndingWith(fontformats_testing::kConsoleFonts, ".psf.gz");
  ZNAKOPIS_NEEDS(!files.empty(), "console-setup-linux and console-data are not installed");
  TempFolder folder;
  std::string fon = (folder.Path() / "MUJ.FON").string();
  int converted = 0;
  for (const auto& path : files) {
    fontformats::Font font;
    try {
      font = fontformats::ReadPsf(fontformats::Gunzip(ReadHostFile(path)));
    } catch (const fontformats::FormatError&) {
      continue;  // wider than 8 pixels: the font-format tests see to those
    }
    convert_testing::Outcome outcome = Convert({path.string(), fon});
    if (font.height > 16) {
      EXPECT_EQ(outcome.status, 1) << path;
      continue;
    }
    ASSERT_EQ(outcome.status, 0) << path << ": " << outcome.err;
    ASSERT_EQ(std::filesystem::file_size(fon), 4096u) << path;
    // Every line on stderr is a glyph the source lacks.
    for (const std::string& line : outcome.ErrLines()) {
      EXPECT_NE(line.find(": no glyph for "), std::string::npos) << line;
    }
    ++converted;
  }
  EXPECT_GT(converted, 100);
}

// The tables written for each code page, in PSF 2 and PSF 1, are the tables
// psfxtable reads; a font's own table, sequences and all, survives too.
TEST(RealFontsTest, PsfxtableReadsTheWrittenTablesBack) {
  ZNAKOPIS_NEEDS(HavePsfxtable(), "psfxtable (package kbd) is not installed");
  TempFolder folder;
  std::string raw = (folder.Path() / "font.f16").string();
  WriteHostFile(raw, fontformats::WriteRawFont(fontformats_testing::PatternFont(16)));
  for (int codePage : {437, 850, 852, 866}) {
    for (bool psf1 : {false, true}) {
      std::string psf = (folder.Path() / "font.psf").string();
      std::vector<std::string> args = {raw, psf, "--codepage", std::to_string(codePage)};
      if (psf1) args.push_back("--psf1");
      ASSERT_EQ(Convert(args).status, 0);
      fontformats::Font written = fontformats::ReadPsf(ReadHostFile(psf));
      EXPECT_EQ(
          written.unicode,
          fontformats::WithCodePageTable(fontformats_testing::PatternFont(16), codePage).unicode);
      std::optional<Table> read = PsfxtableOf(psf, folder);
      ASSERT_TRUE(read) << "psfxtable refused " << codePage << (psf1 ? " PSF1" : " PSF2");
      EXPECT_EQ(*read, TableOf(written)) << codePage << (psf1 ? " PSF1" : " PSF2");
    }
  }
  fontformats::Font sequences = fontformats_testing::PatternFont(16, 512);
  sequences.unicode.resize(512);
  sequences.unicode[65] = {U"A", U"\u0391", U"A\u0301", U"A\u0302"};
  sequences.unicode[300] = {U"e\u0301"};
  std::string source = (folder.Path() / "sequences.psf").string();
  WriteHostFile(source, fontformats::WritePsf1(sequences));
  for (const char* name : {"copy.psf", "copy1.psf"}) {
    std::string copy = (folder.Path() / name).string();
    std::vector<std::string> args = {source, copy};
    if (std::string(name) == "copy1.psf") args.push_back("--psf1");
    ASSERT_EQ(Convert(args).status, 0);
    std::optional<Table> read = PsfxtableOf(copy, folder);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, TableOf(sequences)) << name;
  }
}

// A Unicode BDF font written here, made a console font by console-setup's
// bdf2psf, shows each character with the same glyph.
TEST(RealFontsTest, Bdf2psfMakesTheSameFontOfTheWrittenBdf) {
  ZNAKOPIS_NEEDS(testing_support::Installed("bdf2psf"),
                 "bdf2psf (package bdf2psf) is not installed");
  TempFolder folder;
  auto at = [&](const char* name) { return (folder.Path() / name).string(); };
  WriteHostFile(at("font.f16"), fontformats::WriteRawFont(fontformats_testing::PatternFont(16)));
  ASSERT_EQ(Convert({at("font.f16"), at("font.psf")}).status, 0);
  ASSERT_EQ(Convert({at("font.psf"), at("font.bdf")}).status, 0);
  fontformats::Font ours = fontformats::ReadPsf(ReadHostFile(at("font.psf")));
  // The characters to take: every one of the font; no equivalents.
  std::string set;
  for (auto [c, glyph] : fontformats::CharacterGlyphs(ours))
    set += codepages::CodePointName(c) + "\n";
  WriteHostFile(at("font.set"), set);
  WriteHostFile(at("none.equivalents"), "");
  const testing_support::Finished bdf2psf =
      testing_support::RunToEnd({.command = {"bdf2psf", at("font.bdf"), at("none.equivalents"),
                                             at("font.set"), "256", at("theirs.psf")}});
  ASSERT_EQ(bdf2psf.status, 0) << bdf2psf.err;
  fontformats::Font theirs = fontformats::ReadPsf(ReadHostFile(at("theirs.psf")));
  std::map<char32_t, int> theirGlyphs;
  for (auto [c, glyph] : fontformats::CharacterGlyphs(theirs)) theirGlyphs[c] = glyph;
  int compared = 0;
  for (auto [c, glyph] : fontformats::CharacterGlyphs(ours)) {
    // bdf2psf puts no control character (U+0000, CP852's U+0015) in its tables.
    if (c < 0x20) continue;
    auto found = theirGlyphs.find(c);
    ASSERT_NE(found, theirGlyphs.end()) << codepages::CodePointName(c);
    EXPECT_EQ(theirs.Glyph(found->second), ours.Glyph(glyph)) << codepages::CodePointName(c);
    ++compared;
  }
  EXPECT_EQ(compared, 254);
}

// Debian's GNU Unifont as .hex (unifont) and as a console font made from
// the same drawings (psf-unifont): each glyph of the console font is the
// .hex glyph of the character it was drawn for, and the .hex file becomes a
// .FON file through the command line.
TEST(RealFontsTest, UnifontHexAgreesWithUnifontsConsoleFont) {
  std::filesystem::path hex = "/usr/share/unifont/unifont.hex";
  std::filesystem::path psf = fontformats_testing::kConsoleFonts / "Unifont-APL8x16.psf.gz";
  ZNAKOPIS_NEEDS(std::filesystem::exists(hex) && std::filesystem::exists(psf),
                 "unifont and psf-unifont are not installed");
  fontformats::HexFont unifont = fontformats::ReadUnifontHex(ReadHostFile(hex));
  EXPECT_GT(unifont.leftOut.wide, 10000);
  std::map<char32_t, int> hexGlyphs;
  for (auto [c, glyph] : fontformats::CharacterGlyphs(unifont.font)) hexGlyphs[c] = glyph;
  fontformats::Font console = fontformats::ReadPsf(fontformats::Gunzip(ReadHostFile(psf)));
  int compared = 0;
  for (int glyph = 0; glyph < console.GlyphCount(); ++glyph) {
    const auto& entry = console.unicode[static_cast<std::size_t>(glyph)];
    if (entry.empty() || entry[0].size() != 1) continue;
    auto found = hexGlyphs.find(entry[0][0]);
    if (found == hexGlyphs.end()) continue;  // drawn 16 pixels wide in the .hex
    EXPECT_EQ(console.Glyph(glyph), unifont.font.Glyph(found->second))
        << codepages::CodePointName(entry[0][0]);
    ++compared;
  }
  EXPECT_GT(compared, 500);

  TempFolder folder;
  std::string fon = (folder.Path() / "UNIFONT.FON").string();
  convert_testing::Outcome outcome = Convert({hex.string(), fon});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // The glyphs 16 pixels wide are counted on one line, the bytes of code
  // page 852 without a glyph on another.
  const std::vector<std::string> lines = outcome.ErrLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], hex.string() + ": " + std::to_string(unifont.leftOut.wide) +
                          " glyphs 16 pixels wide left out; only glyphs 8 pixels wide are read");
  const bool missing = fontformats::CodePageCoverage(unifont.font, 852) < 255;
  EXPECT_EQ(lines.size(), missing ? 2u : 1u) << outcome.err;
  fontformats::Font cp852 = fontformats::ReadRawFont(ReadHostFile(fon));
  EXPECT_EQ(cp852.Glyph(0xAC), unifont.font.Glyph(hexGlyphs.at(U'Č')));
}

}  // namespace
}  // namespace convert
