// Code-page files: layouts built here byte by byte as DOS and DR-DOS write
// them, and the .cp files that Debian's console-data ships.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "fontformats/Cpi.h"
#include "fontformats/FormatError.h"
#include "tests/fontformats/CpiFixture.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"

namespace fontformats {
namespace {

using fontformats_testing::FixtureGlyphs;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The code pages of FontLayoutCpi({{850, {16, 14, 8}}, {852, {16, 8}}}).
void ExpectTheFixturePages(const CpiFile& file) {
  ASSERT_EQ(file.codePages.size(), 2u);
  EXPECT_EQ(file.codePages[0].codePage, 850);
  EXPECT_EQ(file.codePages[1].codePage, 852);
  EXPECT_EQ(file.codePages[0].device, "EGA");
  ASSERT_EQ(file.codePages[0].fonts.size(), 3u);
  ASSERT_EQ(file.codePages[1].fonts.size(), 2u);
  for (auto [page, height] : {std::pair{850, 16}, {850, 14}, {850, 8}, {852, 16}, {852, 8}}) {
    Font font = TakeCpiFont(file, page, height);
    EXPECT_EQ(font.height, height);
    EXPECT_EQ(font.codePage, page);
    EXPECT_EQ(font.bitmaps, FixtureGlyphs(page, height)) << page << " 8x" << height;
  }
  try {
    TakeCpiFont(file, 852, 14);
    ADD_FAILURE() << "a font the file lacks was taken";
  } catch (const FormatError& e) {
    // The error lists what there is.
    EXPECT_NE(std::string(e.what()).find("852 8x16"), std::string::npos) << e.what();
  }
}

TEST(CpiTest, FontLayoutsListEveryCodePageAndGiveEachFontExactly) {
  for (bool nt : {false, true}) {
    SCOPED_TRACE(nt ? "FONT.NT" : "FONT");
    std::string bytes =
        fontformats_testing::FontLayoutCpi({{850, {16, 14, 8}}, {852, {16, 8}}}, nt);
    ASSERT_TRUE(LooksLikeCpi(bytes));
    CpiFile file = ReadCpi(bytes);
    EXPECT_EQ(file.layout, nt ? "FONT.NT" : "FONT");
    ExpectTheFixturePages(file);
  }
}

TEST(CpiTest, DrFontLayoutLooksEachGlyphUpInTheSharedTable) {
  std::string bytes = fontformats_testing::DrFontCpi(852, {16, 8});
  CpiFile file = ReadCpi(bytes);
  EXPECT_EQ(file.layout, "DRFONT");
  for (int height : {16, 8}) {
    Font font = TakeCpiFont(file, 852, height);
    std::string shared = FixtureGlyphs(852, height);
    for (int byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(font.Glyph(byte), std::string_view(shared).substr((255 - byte) * height, height));
    }
  }
}

// Code pages that point at one font header share its fonts, read once: 256
// code pages of 15 fonts of 2 MiB each would otherwise take 7.5 GiB. What a
// file may expand to has a bound, shared fonts counted once.
TEST(CpiTest, SharedFontsAreReadOnceAndAFileHasABound) {
  CpiFile shared = ReadCpi(fontformats_testing::SharedHeaderCpi(256, 1, 15, 65535));
  ASSERT_EQ(shared.codePages.size(), 256u);
  for (const CpiCodePage& page : shared.codePages) {
    ASSERT_EQ(page.fonts.size(), 15u);
    EXPECT_EQ(page.fonts[3].glyphs.get(), shared.codePages[0].fonts[3].glyphs.get());
  }
  EXPECT_EQ(shared.codePages[255].fonts[14].Bitmaps().size(), 32u * 65535);
  // Apart, the same fonts pass the bound.
  const int pages = static_cast<int>(kMaxCpiGlyphBytes / (32u * 65535)) + 1;
  try {
    ReadCpi(fontformats_testing::SharedHeaderCpi(pages, pages, 1, 65535));
    ADD_FAILURE() << "more glyphs than the bound were read";
  } catch (const FormatError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the fonts take more than 32 MiB, more than any code-page "
              "file holds");
  }
  EXPECT_NO_THROW(ReadCpi(fontformats_testing::SharedHeaderCpi(pages - 1, pages - 1, 1, 65535)));
}

TEST(CpiTest, DebianCodePageFilesListAndExtract) {
  std::vector<std::filesystem::path> files =
      fontformats_testing::FilesEndingWith(fontformats_testing::kConsoleFonts, ".cp");
  ZNAKOPIS_NEEDS(!files.empty(), "console-data is not installed");
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    std::string bytes = ReadFile(path);
    ASSERT_TRUE(LooksLikeCpi(bytes));
    CpiFile file = ReadCpi(bytes);
    ASSERT_EQ(file.codePages.size(), 1u);
    int codePage = file.codePages[0].codePage;
    EXPECT_EQ(std::to_string(codePage), path.stem().string());
    ASSERT_FALSE(file.codePages[0].fonts.empty());
    for (const CpiScreenFont& screen : file.codePages[0].fonts) {
      Font font = TakeCpiFont(file, codePage, screen.height);
      ASSERT_EQ(font.GlyphCount(), 256);
      // Every printable ASCII glyph draws something, except in a font that
      // is blank throughout (972.cp's 8x8 font is).
      if (font.bitmaps == std::string(font.bitmaps.size(), '\0')) {
        EXPECT_NE(screen.height, 16);
        continue;
      }
      for (int byte = 0x21; byte < 0x7F; ++byte) {
        EXPECT_NE(font.Glyph(byte), std::string(font.height, '\0')) << byte;
      }
    }
  }
}

}  // namespace
}  // namespace fontformats
