// The terminal's size in character cells, and the request that asks a
// terminal window to take another size (XTWINOPS "CSI 8 ; rows ; columns t").
//
// xterm, rxvt and VTE honour the request where the user allows it; tmux,
// screen, the Linux console and most others ignore it as an unknown sequence,
// so sending it costs nothing where it cannot work. Whether it worked shows
// only in the size afterwards (SIGWINCH, a resize key).
#pragma once

#include <optional>
#include <string>

namespace platform::display::terminal {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The size of the terminal on fd, or nothing when fd is no terminal.
std::optional<TerminalSize> SizeOfTerminal(int fd);

// The bytes that ask the terminal to become size.
std::string ResizeRequest(TerminalSize size);

// The size to ask for so that needed fits: each side grown to the needed
// length, none made smaller than it is.
TerminalSize GrownToFit(TerminalSize now, TerminalSize needed);

}  // namespace platform::display::terminal
