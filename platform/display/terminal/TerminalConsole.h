// The terminal display's Linux console part: the console under the full
// screen, when the terminal is a Linux virtual console (on standard output,
// error or input).
//
// There the editor is text drawn with the console's own font, which it
// loads: the adapter's font memory goes into the console whenever it
// changes (LoadFont), and every cell then names its glyph by number
// (CursesScreen::UseLoadedConsoleFont). The user's font, map and screen are
// kept when the full screen starts and given back when it goes
// (LinuxConsoleSession.h); a font the program installed stays. When the
// full screen comes back onto the user's font, the adapter's goes in again.
//
// Ownership and call order: one in the TerminalDisplay for its whole life
// (a test may give it the descriptor of its console); TakeOver when the full
// screen starts or returns, GiveBack when it goes.
#pragma once

#include <optional>

#include "platform/display/terminal/LinuxConsoleSession.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display::terminal {

class CursesScreen;

class TerminalConsole {
 public:
  // The console found on standard output, error or input, if any.
  TerminalConsole() = default;
  // The console on fd (a test's seam).
  explicit TerminalConsole(int fd) : descriptor_(fd) {}

  // Keeps the user's console before ncurses draws on it.
  void TakeOver();
  // Gives the user's console back, after ncurses let go of it.
  void GiveBack();
  // The full screen is on a console: it wants the adapter's start-up font.
  bool Under() const { return session_.has_value(); }
  // Loads the adapter's font into the console and has the screen (if any)
  // name every glyph by number; true when the console took it, false when
  // it refused (it keeps its own font), machine::DisplayFailure naming the
  // call and the reason when a call failed otherwise.
  bool LoadFont(const machine::Pc& pc, CursesScreen* screen);
  // The console holds the adapter's font.
  bool FontLoaded() const { return fontLoaded_; }
  // A font the program installed: it stays at the end.
  void Installed();
  // The full screen came back to the user's font since the last call.
  bool TakeFontGivenBack();

 private:
  // The console's descriptor (-1: none), once looked for.
  int Descriptor();

  std::optional<int> descriptor_;
  std::optional<LinuxConsoleSession> session_;
  bool fontLoaded_ = false;
  bool fontGivenBack_ = false;
};

}  // namespace platform::display::terminal
