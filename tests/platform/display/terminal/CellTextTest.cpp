// Cells and streamed text as the terminal receives them.
#include <gtest/gtest.h>
#include <wchar.h>

#include <clocale>
#include <string>

#include "platform/display/UserScreenStream.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/text/Cp852.h"

namespace platform::display::terminal {
namespace {

TEST(UserScreenText, ControlBytesShowAsTheVgaSymbols) {
  std::string bytes;
  for (int c = 1; c < 0x20; ++c) bytes += static_cast<char>(c);
  bytes += '\x7F';
  EXPECT_EQ(FormatUserScreenText(bytes, 0x07, false, std::nullopt),
            "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
}

TEST(UserScreenText, TerminalGetsColoursAndAResetBeforeTheLineBreak) {
  EXPECT_EQ(FormatUserScreenText("Font A.FON instalov\xA0n.", 0x1E, true, ColourDepth::kSixteen),
            "\x1b[0;93;44mFont A.FON instalován.\x1b[0m\n");
  EXPECT_EQ(FormatUserScreenText("Font A.FON instalov\xA0n.", 0x1E, true, ColourDepth::kEight),
            "\x1b[0;1;33;44mFont A.FON instalován.\x1b[0m\n");
  // No colour for an empty line.
  EXPECT_EQ(FormatUserScreenText("", 0x03, true, ColourDepth::kSixteen), "\n");
}

TEST(UserScreenText, FileOrPipeGetsPlainUtf8) {
  EXPECT_EQ(FormatUserScreenText("Pou\xA7it\xA1:", 0x03, true, std::nullopt), "Použití:\n");
  EXPECT_EQ(FormatUserScreenText("abc", 0x1E, false, std::nullopt), "abc");
}

// A character the terminal draws two columns wide (or none) would shift the
// rest of its row; every glyph of the table must take exactly one column.
TEST(CellGlyphs, EveryCellTakesOneColumn) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    for (bool consoleFontLoaded : {false, true}) {
      char32_t shown = ConsoleCharacterFor(static_cast<std::uint8_t>(byte), consoleFontLoaded);
      EXPECT_EQ(wcwidth(static_cast<wchar_t>(shown)), 1) << "byte " << byte;
    }
  }
}

}  // namespace
}  // namespace platform::display::terminal
