// The PNG sheet, decoded again with libpng, against a rendering of the same
// glyphs worked out pixel by pixel here: the 16 by 16 grid of VGA cells 9
// pixels wide, the ninth column repeating the eighth for C0h..DFh only, the
// sample text lines under it, every pixel zoomed.
#include <gtest/gtest.h>
#include <png.h>

#include "fontformats/RawFont.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/fontformats/FontSamples.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace convert {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempFolder;

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
};

Decoded DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
      << image.message;
  image.format = PNG_FORMAT_GRAY;
  Decoded decoded{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  decoded.grey.resize(PNG_IMAGE_SIZE(image));
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, decoded.grey.data(), 0, nullptr))
      << image.message;
  return decoded;
}

// Whether the VGA lights pixel (x, y), 0..8 by 0..15, of the cell of `byte`.
bool Lit(const std::string& font, int byte, int x, int y) {
  auto row = static_cast<unsigned char>(font[static_cast<std::size_t>(byte) * 16 + y]);
  if (x == 8) return byte >= 0xC0 && byte <= 0xDF && (row & 1);
  return (row >> (7 - x)) & 1;
}

TEST(PngSheetTest, SheetOfARealFontEqualsTheVgaRenderingPixelByPixel) {
  const testing_support::RealFonts fonts;
  ZNAKOPIS_NEEDS(!fonts.Files().empty(), fonts.NoneText());
  const std::string source = fonts.Files().front().string();
  std::string font = ReadHostFile(source);
  TempFolder folder;
  std::string png = (folder.Path() / "sheet.png").string();
  // CP437: ╔ C9h, ═ CDh, ╗ BBh; "é" 82h; the euro sign is not in it.
  convert_testing::Outcome outcome = convert_testing::Convert(
      {source, png, "--codepage", "437", "--zoom", "3", "--text", "Ahoj ╔═╗", "--text",
       "café €\nsecond line, longer than the sixteen cells"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "--text: U+20AC is not in code page 437, left blank\n");
  const std::vector<std::vector<int>> lines = {
      {'A', 'h', 'o', 'j', ' ', 0xC9, 0xCD, 0xBB},
      {'c', 'a', 'f', 0x82, ' ', -1},
      {},
  };
  std::string longLine = "second line, longer than the sixteen cells";
  std::vector<std::vector<int>> text = lines;
  text[2].assign(longLine.begin(), longLine.end());

  Decoded decoded = DecodePng(ReadHostFile(png));
  const int zoom = 3;
  int columns = static_cast<int>(longLine.size());
  ASSERT_EQ(decoded.width, columns * 9 * zoom);
  ASSERT_EQ(decoded.height, (16 + 1 + 3) * 16 * zoom);
  int wrong = 0;
  for (int y = 0; y < decoded.height; ++y) {
    for (int x = 0; x < decoded.width; ++x) {
      int cellX = x / zoom / 9, cellY = y / zoom / 16;
      int px = x / zoom % 9, py = y / zoom % 16;
      int byte = -1;
      if (cellY < 16 && cellX < 16) byte = cellY * 16 + cellX;
      if (cellY > 16) {
        const auto& line = text[static_cast<std::size_t>(cellY - 17)];
        if (cellX < static_cast<int>(line.size())) byte = line[static_cast<std::size_t>(cellX)];
      }
      std::uint8_t expected = byte >= 0 && Lit(font, byte, px, py) ? 0x00 : 0xFF;
      wrong += decoded.grey[static_cast<std::size_t>(y) * decoded.width + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A sheet larger than any screen shows is refused before it is drawn: one
// line naming the output, status 1, nothing written.
TEST(PngSheetTest, ASheetTooLargeIsRefusedWithOneLine) {
  TempFolder folder;
  std::string font = (folder.Path() / "in.fon").string();
  testing_support::WriteHostFile(font,
                                 fontformats::WriteRawFont(fontformats_testing::PatternFont(16)));
  std::string png = (folder.Path() / "big.png").string();
  struct Case {
    std::string text;
    int zoom;
  };
  const Case cases[] = {
      {std::string(120000, 'A'), 16},                        // too wide
      {std::string(70000, '\n'), 1},                         // too high
      {std::string(2000, 'A') + std::string(200, '\n'), 4},  // too many pixels in all
  };
  for (const Case& c : cases) {
    // The real binary, whose allocation failed; a text with line ends in the process.
    bool plain = c.text.find('\n') == std::string::npos;
    std::string arguments = font;
    arguments.append(" ").append(png).append(" --zoom ").append(std::to_string(c.zoom));
    arguments.append(" --text ").append(c.text);
    convert_testing::Outcome outcome =
        plain ? convert_testing::RunBinary(arguments, folder)
              : convert_testing::Convert(
                    {font, png, "--zoom", std::to_string(c.zoom), "--text", c.text});
    EXPECT_EQ(outcome.status, 1) << c.text.size();
    ASSERT_EQ(outcome.ErrLines().size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.err.rfind(png + ": the picture would be ", 0), 0u) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(png));
  }
}

// A raw font of another code page than 852 is named so when it is read; the
// characters of --text that its code page lacks are named once each, on
// one line, however often they occur.
TEST(PngSheetTest, TextThatTheCodePageLacksIsReportedOnce) {
  TempFolder folder;
  std::string font = (folder.Path() / "CP850.FON").string();
  testing_support::WriteHostFile(font,
                                 fontformats::WriteRawFont(fontformats_testing::PatternFont(16)));
  std::string png = (folder.Path() / "cp850.png").string();
  struct Case {
    std::string options, err;
  };
  const Case cases[] = {
      {"--codepage 850 --text 'Příliš žluťoučký kůň'",
       "--text: U+0159, U+0161, U+017E, U+0165, U+010D, U+016F, U+0148 are not in code page "
       "850, left blank\n"},
      {"--codepage 850 --text 'Déjà vu'", ""},
      {"--text 'Příliš žluťoučký kůň'", ""},
      {"--codepage 437 --text 'ř ř ř' --text ř",
       "--text: U+0159 is not in code page 437, left "
       "blank\n"},
  };
  const std::string files = font + " " + png + " ";
  for (const Case& c : cases) {
    convert_testing::Outcome outcome = convert_testing::RunBinary(files + c.options, folder);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, c.err) << c.options;
  }
}

}  // namespace
}  // namespace convert
