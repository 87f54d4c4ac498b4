// SIGTERM, SIGHUP, SIGINT and SIGQUIT while a display owns the screen (the terminal's
// full screen, or the window).
//
// The default action would kill the program with the terminal still in raw
// mode on the alternate screen and the glyph under edit unsaved. Instead the
// handler only notes the signal (it is async-signal-safe: one store); the
// display sees the note at its next ReadInput and throws
// platform::machine::Terminated, so the program unwinds normally, the editor stores its
// glyph and the entry point gives the terminal back.
//
// The note is the one piece of process-wide state: a signal handler has no
// other place to leave it. Install and Restore bracket the time the display
// has the terminal in full-screen mode.
#pragma once

#include <signal.h>

#include <array>

namespace platform::display {

class TerminationSignals {
 public:
  TerminationSignals() = default;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;
  ~TerminationSignals() { Restore(); }

  // Installs the handlers (without SA_RESTART, so that a signal cuts a wait
  // short) and forgets any earlier note. A signal that is ignored stays
  // ignored. Does nothing when already installed.
  void Install();
  // Puts the handlers back that were there before Install.
  void Restore();
  bool Installed() const { return installed_; }

  // The number of the signal that arrived since Install, or 0.
  static int Pending();

 private:
  static constexpr auto kSignals = std::to_array({SIGTERM, SIGHUP, SIGINT, SIGQUIT});
  bool installed_ = false;
  std::array<struct sigaction, kSignals.size()> previous_{};
};

}  // namespace platform::display
