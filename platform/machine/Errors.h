// How the emulated PC ends a program.
//
// Nothing in the program traps errors: a failing file or device operation, or
// an argument out of range, ends the run. The platform does that by throwing
// one of these; the entry point (or a test) catches it, lets the display give
// the terminal back, prints the report and exits.
#pragma once

#include <stdexcept>
#include <string>

namespace platform::machine {

// A fatal error: the report is one line naming what failed and why.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& report) : std::runtime_error(report) {}
};

// A library of the display failed while the program runs (the picture's
// encoders libsixel and zlib, SDL, the Linux console's font calls): the
// display cannot go on. The editor stores the glyph under edit on its way
// out, as after a termination, and the run ends as after any fatal error:
// the one-line report naming what failed and why, status 1.
class DisplayFailure : public FatalError {
 public:
  using FatalError::FatalError;
};

// Ends the program with the report "what: why".
[[noreturn]] inline void Fatal(const std::string& what, const std::string& why) {
  throw FatalError(what + ": " + why);
}

// An orderly end of the program ("end program" of the console).
struct ProgramExit {
  int status = 0;
};

// The user asked the program to end from outside the program's own screens
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the window closed, or Esc on the terminal's notice
// that it is too small). Displays throw it from ReadInput; the editor
// stores a modified glyph on its way out; the run then ends with status 1
// after a signal, and with status 0 after the user's own choice.
struct Terminated {
  int signal = 0;  // 0: the user's choice (the window closed, Esc on the notice)
};

// Thrown by the headless display when its key script is used up and the
// program waits for another key: the scripted run ends cleanly.
struct ScriptEnded {};

}  // namespace platform::machine
