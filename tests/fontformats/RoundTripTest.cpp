// Every font of the shared collection survives each format and comes back
// byte for byte, the way the converter takes it there and back: a raw font
// in CP852 order gets the code page's Unicode table, and the Unicode formats
// are put back into CP852 order through it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace fontformats {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Trip {
  const char* name;
  std::function<std::string(const Font&)> write;
  std::function<Font(const std::string&)> read;
};

const Trip kTrips[] = {
    {"PSF2", WritePsf2, [](const std::string& b) { return ReadPsf(b); }},
    {"PSF1", WritePsf1, [](const std::string& b) { return ReadPsf(b); }},
    {"PSF2 gzip", [](const Font& f) { return Gzip(WritePsf2(f)); },
     [](const std::string& b) { return ReadPsf(Gunzip(b)); }},
    {"BDF", [](const Font& f) { return WriteBdf(f, "test"); },
     [](const std::string& b) { return ReadBdf(b).font; }},
    {"hex", WriteUnifontHex, [](const std::string& b) { return ReadUnifontHex(b).font; }},
};

std::string RoundTrip(const Trip& trip, const std::string& raw, int codePage) {
  Font font = WithCodePageTable(ReadRawFont(raw), codePage);
  Font back = trip.read(trip.write(font));
  CodePageFont ordered = ToCodePage(back, codePage);
  EXPECT_TRUE(ordered.missing.empty()) << trip.name;
  return WriteRawFont(ordered.font);
}

TEST(RoundTripTest, EveryFontOfTheCollectionComesBackByteForByte) {
  const testing_support::RealFonts realFonts;
  const std::vector<std::filesystem::path>& fonts = realFonts.Files();
  ZNAKOPIS_NEEDS(!fonts.empty(), realFonts.NoneText());
  for (const auto& path : fonts) {
    std::string raw = ReadFile(path);
    ASSERT_EQ(raw.size(), 4096u) << path;
    for (const Trip& trip : kTrips) {
      ASSERT_EQ(RoundTrip(trip, raw, 852), raw) << trip.name << " " << path;
    }
  }
}

TEST(RoundTripTest, EveryCodePageAndHeightComesBack) {
  // The duplicates differ by code page (CP850 shows the pilcrow and the
  // section sign twice, CP437 once), and the hex format holds 16 rows only.
  for (int codePage : {437, 850, 852, 866}) {
    for (int height : {8, 14, 16, 32}) {
      std::string raw = WriteRawFont(fontformats_testing::PatternFont(height));
      for (const Trip& trip : kTrips) {
        if (std::string(trip.name) == "hex" && height != 16) continue;
        EXPECT_EQ(RoundTrip(trip, raw, codePage), raw)
            << trip.name << " code page " << codePage << " height " << height;
      }
    }
  }
}

TEST(RoundTripTest, UnicodeTablesWithSequencesAndWideCharactersComeBack) {
  Font font = fontformats_testing::PatternFont(16, 512);
  font.unicode.resize(512);
  font.unicode[65] = {U"A", U"\u0391", U"A\u0301\u0302"};
  font.unicode[300] = {U"\U0001F600"};
  font.unicode[301] = {U"e\u0301"};
  Font psf2 = ReadPsf(WritePsf2(font));
  EXPECT_EQ(psf2.bitmaps, font.bitmaps);
  EXPECT_EQ(psf2.unicode, font.unicode);
  // PSF1 has no room for characters past U+FFFF.
  EXPECT_THROW(WritePsf1(font), FormatError);
  font.unicode[300].clear();
  Font psf1 = ReadPsf(WritePsf1(font));
  EXPECT_EQ(psf1.unicode, font.unicode);
  EXPECT_EQ(psf1.GlyphCount(), 512);
}

}  // namespace
}  // namespace fontformats
