// Suspending the editor as job control does: Ctrl+Z typed on the full screen
// (raw mode makes it a key) and SIGTSTP sent from outside both stop the
// program's process group, as the terminal's own suspend character would,
// once the display has given the terminal back; the shell's "fg" continues
// it, and the display takes the terminal again and redraws.
//
// A shell without job control, or a caller that wants no stopping, starts
// the program with SIGTSTP ignored: then nothing is installed, Ctrl+Z stays
// a key of the program and an outside SIGTSTP does nothing.
//
// The handler only notes the signal (async-signal-safe: one store), as
// TerminationSignals does; the note is the one piece of process-wide state
// here, since a signal handler has no other place to leave it. The display
// looks at it in ReadInput and stops there, between two keys.
//
// Ownership and call order: one per TerminalDisplay. Install before ncurses
// starts (so that ncurses leaves SIGTSTP to us), Restore when the full
// screen ends for good; Stop between giving the terminal back and taking it
// again.
#pragma once

#include <signal.h>

namespace platform::display::terminal {

class JobControl {
 public:
  JobControl() = default;
  JobControl(const JobControl&) = delete;
  JobControl& operator=(const JobControl&) = delete;
  ~JobControl() { Restore(); }

  // Catches SIGTSTP unless it is ignored; does nothing when already installed.
  void Install();
  void Restore();
  // True when the program may stop: SIGTSTP was not ignored at Install.
  bool Available() const { return installed_; }

  // A SIGTSTP arrived since Install or the last Stop.
  static bool Pending();

  // Stops the process group with SIGTSTP's default action and returns once
  // it is continued (SIGCONT); a note of a signal that came meanwhile is
  // dropped, as that stop has been done.
  void Stop();

 private:
  bool installed_ = false;
  struct sigaction previous_ {};
};

}  // namespace platform::display::terminal
