// Text that the program writes while page 0, the user's own screen, is the
// active page (the usage text, the install message).
//
// It goes to standard output as a plain stream at the terminal's cursor, in
// UTF-8, each line ended by "\n". On a terminal the attribute becomes an SGR
// sequence before the text and a reset after it, so that the line break and
// whatever the shell prints next keep the user's colours. When standard
// output is a file or a pipe, or a terminal that cannot address the cursor
// (a dumb terminal, or one TERM does not name), the text is written without
// escape sequences.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/terminal/AttributeColours.h"

namespace platform::display::terminal {

// terminal: the colour depth of the terminal on standard output, or nothing
// for plain text.
std::string FormatUserScreenText(std::string_view cp852, std::uint8_t attribute, bool lineBreak,
                                 std::optional<ColourDepth> terminal);

// What the terminfo entry of TERM tells of the terminal on fd, read without
// taking the terminal.
struct TerminfoFacts {
  bool known = false;       // TERM names an entry
  bool fullScreen = false;  // it can address the cursor and clear the screen
  ColourDepth colours = ColourDepth::kNone;
};
TerminfoFacts ReadTerminfo(int fd);

// Writes all bytes to a file descriptor, going on after interrupted writes;
// false (errno telling why) when the descriptor refuses them (a full disk, a
// closed pipe). Writes to the terminal itself may ignore that.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace platform::display::terminal
