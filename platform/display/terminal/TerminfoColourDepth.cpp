// Kept apart from the other terminal code: <term.h> defines a macro for every
// terminfo capability name.
#include <curses.h>
#include <term.h>

#include "platform/display/terminal/UserScreenText.h"

namespace platform::display::terminal {

ColourDepth TerminfoColourDepth(int fd) {
  // setupterm makes its entry the current one; the full screen's (if any)
  // becomes current again afterwards.
  TERMINAL* previous = cur_term;
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) return ColourDepth::kNone;
  int colours = tigetnum("colors");
  del_curterm(set_curterm(previous));
  if (colours >= 16) return ColourDepth::kSixteen;
  if (colours >= 8) return ColourDepth::kEight;
  return ColourDepth::kNone;
}

}  // namespace platform::display::terminal
