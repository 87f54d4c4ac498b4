// Terminfo string capabilities as bytes to write straight to the terminal.
//
// tputs would expand a capability's padding ("$<50>", a delay for old
// hardware terminals), but it writes through a character callback that cannot
// be told where to; strings sent with a plain write drop the padding instead,
// which no terminal of today needs.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::terminal {

// capability without its padding marks "$<digits[.digit][*][/]>".
std::string WithoutPadding(std::string_view capability);

// The string capability `name` of the current ncurses terminal without padding;
// empty when the entry lacks it.
std::string TerminfoString(const char* name);

}  // namespace platform::display::terminal
