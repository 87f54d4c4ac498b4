// The screen's colour conventions as named pairs of foreground and
// background (the console's colour numbers, 0..15; foregrounds 16..31 blink).
//
// Plain texts are light grey on black, frames cyan on black, the frame that
// has the keyboard light cyan; the highlight (a menu's chosen item, the title
// line, the strip's current code) is yellow on cyan, a menu item at rest black
// on light grey, selected text yellow on magenta; boxes of their own
// (help, the install message) are yellow on blue with white text; a refusal
// message is light red on black.
#pragma once

#include "platform/machine/Console.h"

namespace textui {

struct ColourPair {
  int foreground = 7;
  int background = 0;
};

namespace colours {
inline constexpr ColourPair kText{7, 0};
inline constexpr ColourPair kFrame{3, 0};
inline constexpr ColourPair kActiveFrame{11, 0};
inline constexpr ColourPair kHighlight{14, 3};
inline constexpr ColourPair kMenuItem{0, 7};
inline constexpr ColourPair kSelection{14, 5};
inline constexpr ColourPair kBox{14, 1};
inline constexpr ColourPair kBoxText{15, 1};
inline constexpr ColourPair kRefusal{12, 0};
// The usage text on the user's own screen.
inline constexpr ColourPair kUsage{3, 0};
}  // namespace colours

// Makes the pair the console's current colour.
inline void SetColours(platform::machine::Console& console, ColourPair pair) {
  console.SetColour(pair.foreground, pair.background);
}

}  // namespace textui
