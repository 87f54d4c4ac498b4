#include "platform/display/TerminationSignals.h"

namespace platform::display {

namespace {

// Written only by the handler (and cleared by Install); see the header.
volatile sig_atomic_t pendingSignal = 0;

extern "C" void NoteTerminationSignal(int number) {
  pendingSignal = number;
}

}  // namespace

void TerminationSignals::Install() {
  if (installed_) return;
  pendingSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], nullptr, &previous_[i]);
    // Ignored by the caller's wish (nohup, a script's background job): the
    // signal cannot end the program, so there is nothing to catch.
    if (previous_[i].sa_handler == SIG_IGN) continue;
    sigaction(kSignals[i], &action, nullptr);
  }
  installed_ = true;
}

void TerminationSignals::Restore() {
  if (!installed_) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  installed_ = false;
}

int TerminationSignals::Pending() {
  return pendingSignal;
}

}  // namespace platform::display
