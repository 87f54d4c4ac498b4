// The window display lives in a module of its own, loaded at run time only
// when the window is chosen, so that the program itself links no SDL and none
// of the graphics and audio libraries behind it: a run in the terminal, /? and
// /I load none of them, and work on a machine that has none.
//
// The module is a shared library built and installed together with the
// program, at a path fixed relative to the program's own file
// (/proc/self/exe), so the build tree and every installed tree find their
// own. It exports one symbol, kWindowModuleFactory, of type
// WindowDisplayFactory: it makes a window display the caller owns. Both sides
// are compiled from this tree by one compiler, so the display crosses the
// boundary as the C++ object it is.
//
// Call order: the entry point calls LoadWindowDisplay once, before it builds
// the Pc; the display it gets outlives the Pc. The module stays loaded until
// the process ends (libraries behind SDL keep exit handlers in it).
#pragma once

#include <memory>
#include <string>

#include "platform/display/Display.h"

namespace platform::display {

extern "C" {
// Makes a window display; never null.
typedef Display* WindowDisplayFactory();
}
inline constexpr const char* kWindowModuleFactory = "znakopis_window_display_v1";

// The window display from its module, or null with one line in problem that
// says what is missing and what to install.
std::unique_ptr<Display> LoadWindowDisplay(std::string& problem);

// Where the program looks for the module: beside its own file, at the path
// the build gave it.
std::string WindowModulePath();

}  // namespace platform::display
