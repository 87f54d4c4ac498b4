// How a VGA attribute byte looks on a terminal.
//
// The 16 VGA colours go to the terminal's 16 ANSI colours, so that the user's
// own palette applies: VGA numbers blue as 1 and red as 4, ANSI the other way
// round. Attribute bit 7 is blink. On a terminal with only 8 colours the
// bright foregrounds become the dark ones in bold (which such terminals, the
// Linux console among them, show bright); on one without colours, bold and
// reverse video keep the main contrasts apart.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform::display {

// ANSI colour number of each VGA colour 0..7 (black, blue, green, cyan, red,
// magenta, brown, light grey); 8..15 are these plus 8.
inline constexpr auto kVgaToAnsi = std::to_array<std::uint8_t>({0, 4, 2, 6, 1, 5, 3, 7});
static_assert(kVgaToAnsi.size() == 8, "one entry per dark VGA colour");

// What the terminal can show.
enum class ColourDepth { kNone, kEight, kSixteen };

struct CellLook {
  int foreground = 7;  // ANSI 0..15 (0..7 below kSixteen)
  int background = 0;  // ANSI 0..7
  bool bold = false;
  bool blink = false;
  bool reverse = false;  // only without colours
};

// The look of an attribute byte (background * 16 + foreground, bit 7 blink).
constexpr CellLook LookForAttribute(std::uint8_t attribute, ColourDepth depth) {
  int vgaForeground = attribute & 0x0F;
  int vgaBackground = (attribute >> 4) & 0x07;
  CellLook look;
  look.blink = (attribute & 0x80) != 0;
  look.foreground = kVgaToAnsi[vgaForeground & 7] + (vgaForeground & 8);
  look.background = kVgaToAnsi[vgaBackground];
  if (depth != ColourDepth::kSixteen && look.foreground >= 8) {
    look.foreground -= 8;
    look.bold = true;
  }
  if (depth == ColourDepth::kNone) {
    // Any coloured background (menus, set pixels, highlights) is reverse video.
    look.reverse = vgaBackground != 0;
  }
  return look;
}

// The ncurses colour pair of a foreground and background. Pair 0 is ncurses'
// default pair: switching to it costs a full attribute reset and the colours
// again, so where the terminal has pairs enough every combination gets its own
// pair from 1 on (129 pairs for 16 colours, 65 for 8). Where it has not (the
// Linux console's 64), the default pair must serve too: the numbering then
// puts the usual 7 on 0 there and keeps the others distinct in 0..63 (or 127).
constexpr int ColourPairFor(int ansiForeground, int ansiBackground, bool useDefaultPair) {
  return useDefaultPair ? (ansiForeground ^ 7) * 8 + ansiBackground
                        : 1 + ansiForeground * 8 + ansiBackground;
}
inline constexpr int kColourPairsUsed = 129;  // pairs 0..128 at most

// The SGR sequence that gives text an attribute on the user's own screen (the
// streams of page 0), for a terminal of the given depth: bright foregrounds
// are 90..97 with 16 colours and bold with fewer (kNone counts as kEight: a
// terminal without colours in its terminfo entry still gets the most common
// form). Black background is left as the terminal's own background, so the
// text sits on the user's screen as other programs' does.
std::string SgrForAttribute(std::uint8_t attribute, ColourDepth depth);

}  // namespace platform::display
