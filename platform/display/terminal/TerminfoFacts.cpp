// Kept apart from the other terminal code: <term.h> defines a macro for every
// terminfo capability name.
#include "platform/display/terminal/TerminfoFacts.h"

#include <curses.h>
#include <term.h>

#include <cstdint>

namespace platform::display::terminal {

namespace {

bool HasString(const char* capability) {
  char* value = tigetstr(capability);
  // tigetstr gives -1 for a name that is no string capability.
  return value != nullptr && reinterpret_cast<std::intptr_t>(value) != -1;
}

}  // namespace

TerminfoFacts ReadTerminfo(int fd) {
  // setupterm makes its entry the current one; the full screen's (if any)
  // becomes current again afterwards.
  TERMINAL* previous = cur_term;
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) return {};
  TerminfoFacts facts{.known = true,
                      .fullScreen = HasString("cup") && HasString("clear"),
                      .colours = ColourDepth::kNone};
  int colours = tigetnum("colors");
  del_curterm(set_curterm(previous));
  if (colours >= 16) {
    facts.colours = ColourDepth::kSixteen;
  } else if (colours >= 8) {
    facts.colours = ColourDepth::kEight;
  }
  return facts;
}

}  // namespace platform::display::terminal
