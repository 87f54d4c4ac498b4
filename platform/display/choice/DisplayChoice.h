// Which display the program runs on: one table of displays, and the facts
// that choose among them, read once at the start; and the emulated PC's
// settings where it runs.
//
// A row of the table is a display's name (what ZNAKOPIS_DISPLAY calls it
// by), how it is made, and when it is chosen without being named. Named, a
// display is made or the run ends with one line that says why (what to
// install, or that there is no graphical display); otherwise the first row
// whose rule holds and that can be made serves, so the window, chosen only
// because a desktop is there, gives way to the terminal when its module or
// SDL is missing. The last row's rule always holds.
//
// The rows that exist in a build are that build's, each build's table in a
// file of its own with the PC's settings of its platform:
//
//   the program (LinuxDisplays.cpp)
//   name      made by                                    chosen when
//   window    its module, loaded only now (WindowModule.h)  standard input is no terminal and a
//                                                        desktop is there (DISPLAY,
//                                                        WAYLAND_DISPLAY)
//   terminal  TerminalDisplay, with the terminal's facts  always
//             (ZNAKOPIS_GRAPHICS, TERM, TMUX, STY, the
//             Linux console), read as it is made
//
//   the web page (PageDisplays.cpp)
//   web       WebDisplay, on the page that runs it         always
//
// A new display is a folder that implements the contract (Display.h) and
// one row here.
//
// Call order: the entry point reads the facts once, makes the display from
// them before it builds the Pc on PlatformSettings(), and keeps the display
// for the whole run.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/display/Display.h"
#include "platform/machine/Pc.h"

namespace platform::display {

// Everything the choice takes from the environment.
struct DisplayFacts {
  std::optional<std::string> named;  // ZNAKOPIS_DISPLAY
  bool inputIsTerminal = false;      // standard input
  bool desktop = false;              // DISPLAY or WAYLAND_DISPLAY is set

  static DisplayFacts Read();
};

// One row of a build's table of displays.
struct DisplayRow {
  std::string_view name;
  // The display, or nothing with the one line that says why in problem.
  std::unique_ptr<Display> (*make)(std::string& problem);
  bool (*chosen)(const DisplayFacts& facts);
};

// The rule of a last row.
bool AlwaysChosen(const DisplayFacts& facts);

// This build's table, in the order of its rules.
std::span<const DisplayRow> Displays();

// The name of the display these facts choose, as the table's rules say:
// the one named when the table has it, else the first whose rule holds.
std::string_view ChosenDisplay(const DisplayFacts& facts);

// The display these facts choose, made; or nothing, with the one line that
// says why in problem.
std::unique_ptr<Display> MakeDisplay(const DisplayFacts& facts, std::string& problem);

// The emulated PC's settings on this build's platform: its drives and
// current folder, the mouse, the start-up font's sources, the lock on a
// font under edit.
machine::PcSettings PlatformSettings();

}  // namespace platform::display
