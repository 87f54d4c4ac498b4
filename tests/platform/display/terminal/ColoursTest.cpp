// VGA attributes on terminals with 16, 8 and no colours, and as SGR on the
// user's own screen.
#include <gtest/gtest.h>

#include <set>

#include "platform/display/AttributeColours.h"

namespace platform::display::terminal {
namespace {

struct LookCase {
  const char* name;
  std::uint8_t attribute;
  ColourDepth depth;
  CellLook expected;
};

const LookCase kLookCases[] = {
    {"7 on 0", 0x07, ColourDepth::kSixteen, {7, 0, false, false, false}},
    {"blue (1) is ANSI 4", 0x01, ColourDepth::kSixteen, {4, 0, false, false, false}},
    {"cyan (3) is ANSI 6", 0x03, ColourDepth::kSixteen, {6, 0, false, false, false}},
    {"red (4) is ANSI 1", 0x04, ColourDepth::kSixteen, {1, 0, false, false, false}},
    {"brown (6) is ANSI 3", 0x06, ColourDepth::kSixteen, {3, 0, false, false, false}},
    {"yellow on blue", 0x1E, ColourDepth::kSixteen, {11, 4, false, false, false}},
    {"light red on blue (cursor on a set pixel)",
     0x4C,
     ColourDepth::kSixteen,
     {9, 1, false, false, false}},
    {"red on magenta (cursor on a clear pixel)",
     0x54,
     ColourDepth::kSixteen,
     {1, 5, false, false, false}},
    {"light cyan frame", 0x0B, ColourDepth::kSixteen, {14, 0, false, false, false}},
    {"blinking foreground", 0x8E, ColourDepth::kSixteen, {11, 0, false, true, false}},
    {"bright with 8 colours is bold", 0x1E, ColourDepth::kEight, {3, 4, true, false, false}},
    {"dark with 8 colours stays plain", 0x36, ColourDepth::kEight, {3, 6, false, false, false}},
    {"no colours: a coloured background is reverse",
     0x70,
     ColourDepth::kNone,
     {0, 7, false, false, true}},
    {"no colours: bright text is bold", 0x0F, ColourDepth::kNone, {7, 0, true, false, false}},
};

TEST(AttributeColours, AttributesMapToAnsiColours) {
  for (const LookCase& c : kLookCases) {
    SCOPED_TRACE(c.name);
    CellLook look = LookForAttribute(c.attribute, c.depth);
    EXPECT_EQ(look.foreground, c.expected.foreground);
    EXPECT_EQ(look.background, c.expected.background);
    EXPECT_EQ(look.bold, c.expected.bold);
    EXPECT_EQ(look.blink, c.expected.blink);
    EXPECT_EQ(look.reverse, c.expected.reverse);
  }
}

// Two combinations sharing a pair would paint one in the other's colours; a
// pair beyond the terminal's count would not be painted at all.
TEST(AttributeColours, PairsAreDistinctAndFitTheTerminal) {
  for (bool useDefaultPair : {false, true}) {
    SCOPED_TRACE(useDefaultPair);
    std::set<int> pairs;
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        int pair = ColourPairFor(fg, bg, useDefaultPair);
        EXPECT_GE(pair, useDefaultPair ? 0 : 1);
        // 8 colours use foregrounds 0..7 only: they must fit the Linux console's 64 pairs.
        EXPECT_LT(pair, useDefaultPair ? (fg < 8 ? 64 : 128) : kColourPairsUsed);
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(pairs.size(), 128u);
  }
  EXPECT_EQ(ColourPairFor(7, 0, true), 0);  // the default pair is the usual 7 on 0
}

TEST(AttributeColours, UserScreenSgr) {
  struct Case {
    const char* what;
    std::uint8_t attribute;
    ColourDepth depth;
    const char* sgr;
  };
  const Case cases[] = {
      {"the usage text", 0x03, ColourDepth::kSixteen, "\x1b[0;36m"},
      {"the install message", 0x1E, ColourDepth::kSixteen, "\x1b[0;93;44m"},
      {"7 on 0", 0x07, ColourDepth::kSixteen, "\x1b[0;37m"},
      {"blinking light red", 0x8C, ColourDepth::kSixteen, "\x1b[0;5;91m"},
      {"black on grey", 0x70, ColourDepth::kSixteen, "\x1b[0;30;47m"},
      // Eight colours (the Linux console): bright is bold, as on the full screen.
      {"the usage text, 8 colours", 0x03, ColourDepth::kEight, "\x1b[0;36m"},
      {"the install message, 8 colours", 0x1E, ColourDepth::kEight, "\x1b[0;1;33;44m"},
      {"blinking light red, 8 colours", 0x8C, ColourDepth::kEight, "\x1b[0;1;5;31m"},
      {"no colours known: as 8", 0x1E, ColourDepth::kNone, "\x1b[0;1;33;44m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SgrForAttribute(c.attribute, c.depth), c.sgr);
  }
}

}  // namespace
}  // namespace platform::display::terminal
