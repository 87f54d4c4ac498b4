/*
 * Reads the terminal's size in cells from the kernel and builds the request for another size,
 * which the caller must write.
 */
#include "platform/display/terminal/TerminalSize.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace platform::display::terminal {

std::optional<TerminalSize> SizeOfTerminal(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return TerminalSize{.rows = size.ws_row, .columns = size.ws_col};
}

std::string ResizeRequest(TerminalSize size) {
  return "\x1b[8;" + std::to_string(size.rows) + ";" + std::to_string(size.columns) + "t";
}

// Rows and columns are compared separately: 30x80 now and 25x132 needed give 30x132.
TerminalSize GrownToFit(TerminalSize now, TerminalSize needed) {
  return {.rows = std::max(now.rows, needed.rows),
          .columns = std::max(now.columns, needed.columns)};
}

}  // namespace platform::display::terminal
