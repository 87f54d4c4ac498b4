#include "platform/display/terminal/JobControl.h"

namespace platform::display::terminal {

namespace {

// Written only by the handler (and cleared by Install and Stop); see the header.
volatile sig_atomic_t stopAsked = 0;

extern "C" void NoteStopSignal(int) {
  stopAsked = 1;
}

void CatchStopSignal() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the signal cuts a wait for input short
  sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace

void JobControl::Install() {
  if (installed_) return;
  sigaction(SIGTSTP, nullptr, &previous_);
  if (previous_.sa_handler == SIG_IGN) return;
  stopAsked = 0;
  CatchStopSignal();
  installed_ = true;
}

void JobControl::Restore() {
  if (!installed_) return;
  sigaction(SIGTSTP, &previous_, nullptr);
  installed_ = false;
}

bool JobControl::Pending() {
  return stopAsked != 0;
}

void JobControl::Stop() {
  if (!installed_) return;
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &tstp, &before);
  // The whole process group, as the terminal's suspend character stops it: a
  // script that started the program stops with it, and the shell sees the
  // job stopped. The default action stops this process right here.
  kill(0, SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  stopAsked = 0;
  CatchStopSignal();
}

}  // namespace platform::display::terminal
