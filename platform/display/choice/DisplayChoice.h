// Which display the program runs on: one table of displays, and the facts
// that choose among them, read once at the start.
//
// A row of the table is a display's name (what ZNAKOPIS_DISPLAY calls it
// by), how it is made, and when it is chosen without being named. Named, a
// display is made or the run ends with one line that says why (what to
// install, or that there is no graphical display); otherwise the first row
// whose rule holds and that can be made serves, so the window, chosen only
// because a desktop is there, gives way to the terminal when its module or
// SDL is missing. The last row's rule always holds.
//
//   name      made by                                    chosen when
//   window    its module, loaded only now (WindowModule.h)  standard input is no terminal and a
//                                                        desktop is there (DISPLAY,
//                                                        WAYLAND_DISPLAY)
//   terminal  TerminalDisplay, with the terminal's facts  always
//
// A new display is a folder that implements the contract (Display.h) and
// one row here. (The web page has an entry point of its own, with its one
// display.)
//
// Call order: the entry point reads the facts once, makes the display from
// them before it builds the Pc, and keeps it for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Display.h"
#include "platform/display/graphics/GraphicsMode.h"

namespace platform::display {

// Everything the choice, and the display chosen, take from the environment.
struct DisplayFacts {
  std::optional<std::string> named;  // ZNAKOPIS_DISPLAY
  bool inputIsTerminal = false;      // standard input
  bool desktop = false;              // DISPLAY or WAYLAND_DISPLAY is set
  // What decides the terminal's picture (ZNAKOPIS_GRAPHICS, TERM, TMUX and
  // STY, and whether standard input is a Linux virtual console).
  graphics::GraphicsSetting terminalGraphics;

  static DisplayFacts Read();
};

// The name of the display these facts choose, as the table's rules say:
// the one named when the table has it, else the first whose rule holds.
std::string_view ChosenDisplay(const DisplayFacts& facts);

// The display these facts choose, made; or nothing, with the one line that
// says why in problem.
std::unique_ptr<Display> MakeDisplay(const DisplayFacts& facts, std::string& problem);

}  // namespace platform::display
