// The payloads handed to a Linux virtual console when a font is installed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/text/Cp852.h"

namespace platform::display::terminal {
namespace {

TEST(ConsoleFontData, GlyphRowsArePaddedToThirtyTwoBytes) {
  AdapterFont adapter{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int row = 0; row < 32; ++row) {
      // Rows 16..31 of a slot are not shown by the adapter: junk there must not
      // reach the console.
      adapter[glyph * 32 + row] = static_cast<std::uint8_t>(row < 16 ? glyph ^ (row * 17) : 0xAA);
    }
  }
  ConsoleFontData data = ConsoleFontFromAdapter(adapter);
  for (int glyph : {0, 1, 65, 200, 255}) {
    for (int row = 0; row < 32; ++row) {
      std::uint8_t expected = row < 16 ? static_cast<std::uint8_t>(glyph ^ (row * 17)) : 0;
      EXPECT_EQ(data[glyph * 32 + row], expected) << "glyph " << glyph << " row " << row;
    }
  }
}

TEST(ConsoleFontData, RequestSetsAnEightBySixteenFontOf256Glyphs) {
  ConsoleFontData data{};
  console_font_op request = FontSetRequest(data);
  EXPECT_EQ(request.op, static_cast<unsigned>(KD_FONT_OP_SET));
  EXPECT_EQ(request.width, 8u);
  EXPECT_EQ(request.height, 16u);
  EXPECT_EQ(request.charcount, 256u);
  EXPECT_EQ(request.data, data.data());
}

TEST(ConsoleUnicodeMap, EveryCharacterOnceToItsByte) {
  std::vector<unipair> map = Cp852UnicodeMap();
  std::map<unsigned short, unsigned short> byUnicode;
  std::set<unsigned short> positions;
  for (const unipair& pair : map) {
    EXPECT_TRUE(byUnicode.emplace(pair.unicode, pair.fontpos).second) << "U+" << pair.unicode;
    EXPECT_EQ(text::kCp852ToUnicode[pair.fontpos], pair.unicode);
    positions.insert(pair.fontpos);
  }
  // The VGA symbols of the control range, the house and the letters are all there.
  for (int byte = 1; byte < 0x20; ++byte) {
    if (byte == 0x15) continue;  // the section sign, held by F5h
    EXPECT_EQ(byUnicode[static_cast<unsigned short>(text::kCp852ToUnicode[byte])], byte) << byte;
  }
  EXPECT_EQ(byUnicode[0x2302], 0x7F);  // ⌂
  EXPECT_EQ(byUnicode[0x00A7], 0xF5);  // §: the printable byte
  EXPECT_EQ(byUnicode[0x0020], 0x20);  // the blank, not the 00h cell
  EXPECT_EQ(byUnicode[0x0148], 0xE5);  // ň
  EXPECT_EQ(map.size(), 254u);         // all 256 bytes but 00h and 15h
  EXPECT_EQ(positions.size(), 254u);

  unimapdesc request = UnicodeMapRequest(map);
  EXPECT_EQ(request.entry_ct, map.size());
  EXPECT_EQ(request.entries, map.data());
}

// With the font loaded, every cell must show its own code's glyph, also the
// codes the map cannot reach (00h and 15h share their characters): each goes
// through the kernel's direct-to-font range (U+F000 + code).
TEST(ConsoleCells, AfterLoadingEveryCodeShowsItsOwnGlyph) {
  std::map<char32_t, int> glyphOf;
  for (const unipair& pair : Cp852UnicodeMap()) glyphOf[pair.unicode] = pair.fontpos;
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    auto code = static_cast<std::uint8_t>(byte);
    char32_t shown = ConsoleCharacterFor(code, true);
    ASSERT_EQ(shown & ~0x1FFu, 0xF000u);
    EXPECT_EQ(static_cast<int>(shown & 0x1FF), byte);
    // The map sends the code's character to the same glyph, where it can,
    // for later programs' text.
    if (byte != 0x00 && byte != 0x15) {
      EXPECT_EQ(glyphOf.at(text::kCp852ToUnicode[byte]), byte);
    }
    // Before (or without) loading, the console's own font and map show the
    // characters.
    EXPECT_EQ(ConsoleCharacterFor(code, false), text::kCp852ToUnicode[byte]);
  }
}

// The call that failed and the kernel's reason come back: the display says
// them when it ends.
TEST(ConsoleDetection, APipeIsNoVirtualConsoleAndTakesNoFont) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(IsLinuxConsole(fds[1]));
  ConsoleFontLoad load = LoadLinuxConsoleFont(fds[1], AdapterFont{});
  EXPECT_EQ(load.outcome, ConsoleFontLoad::Outcome::kFailed);
  EXPECT_EQ(load.failure, "KDFONTOP: Inappropriate ioctl for device");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace platform::display::terminal
