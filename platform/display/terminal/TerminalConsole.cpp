/*
 * Looks for a Linux console once, remembers the answer, and passes the start and end of the full
 * screen to a session created at the first takeover. Without a console, taking over and loading a
 * font do nothing. Giving back raises a flag that one later call collects.
 */
#include "platform/display/terminal/TerminalConsole.h"

#include <utility>

#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display::terminal {

int TerminalConsole::Descriptor() {
  // A result of -1 is kept too, so a missing console is not searched for again.
  if (!descriptor_) descriptor_ = LinuxConsoleDescriptor();
  return *descriptor_;
}

void TerminalConsole::TakeOver() {
  if (Descriptor() < 0) return;
  if (!session_) session_.emplace(*descriptor_);
  session_->TakeOver();
}

void TerminalConsole::GiveBack() {
  if (!session_) return;
  session_->GiveBack();
  fontGivenBack_ = true;
}

bool TerminalConsole::LoadFont(const machine::Pc& pc, CursesScreen* screen) {
  if (Descriptor() < 0) return false;
  ConsoleFontLoad load = LoadLinuxConsoleFont(*descriptor_, pc.FontMemory());
  if (load.outcome == ConsoleFontLoad::Outcome::kRefused) return false;  // it keeps its font
  if (load.outcome == ConsoleFontLoad::Outcome::kFailed)
    throw machine::DisplayFailure("Linux console: cannot load the font: " + load.failure);
  // Reached only after a full load, since a refusal returns and a failure throws above.
  fontLoaded_ = true;
  if (screen) screen->UseLoadedConsoleFont();
  return true;
}

void TerminalConsole::Installed() {
  if (session_) session_->Installed();
}

bool TerminalConsole::TakeFontGivenBack() {
  // Reading the flag clears it, so each give-back is reported at most once.
  return std::exchange(fontGivenBack_, false);
}

}  // namespace platform::display::terminal
