// What the terminfo entry of TERM tells of a terminal, read without taking
// the terminal: whether the full screen can be drawn on it (an entry that
// cannot address the cursor or clear the screen is refused), and the colours
// that page 0's text may use on it (UserScreenStream.h).
#pragma once

#include "platform/display/AttributeColours.h"

namespace platform::display::terminal {

struct TerminfoFacts {
  bool known = false;       // TERM names an entry
  bool fullScreen = false;  // it can address the cursor and clear the screen
  ColourDepth colours = ColourDepth::kNone;
};

// The facts of the terminal on fd.
TerminfoFacts ReadTerminfo(int fd);

}  // namespace platform::display::terminal
