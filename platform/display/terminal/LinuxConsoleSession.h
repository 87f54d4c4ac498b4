// The user's Linux virtual console while the editor's full screen is on it.
//
// The "linux" terminal has no alternate screen, and the editor loads its own
// font into the console, so both are kept and given back here:
// - TakeOver, when the full screen starts or comes back, keeps the user's
//   font with its Unicode map (KDFONTOP, GIO_UNIMAP) and, where the console
//   lets the program read it, the user's screen with its cursor (/dev/vcsaN,
//   as a console screen saver does).
// - Installed tells that a font was installed meanwhile ("Zaveď"): it stays
//   in the console, as after "/i", instead of the user's font.
// - GiveBack, after ncurses has let go of the terminal, puts the user's font
//   and map back unless a font was installed, then writes the user's screen
//   back; where it could not be read (or the console changed its size) the
//   screen is cleared instead, so that the editor's frame is not left behind.
// A call the console refuses leaves it as it is and is not reported: the
// editor works on with whatever the console shows.
//
// Ownership and call order: owned by the TerminalDisplay for the console's
// descriptor (LinuxConsoleDescriptor), which stays open meanwhile; TakeOver
// and GiveBack alternate, TakeOver first.
#pragma once

#include <linux/kd.h>

#include <optional>
#include <string>
#include <vector>

namespace platform::display::terminal {

class LinuxConsoleSession {
 public:
  explicit LinuxConsoleSession(int fd) : fd_(fd) {}

  void TakeOver();
  void Installed() { installed_ = true; }
  void GiveBack();

 private:
  struct SavedFont {
    console_font_op request{};
    std::vector<unsigned char> glyphs;
    std::vector<unipair> map;
  };

  std::optional<SavedFont> ReadFont() const;
  void WriteFont(SavedFont& font) const;
  // The screen device of the console on fd_ (/dev/vcsaN), or empty.
  std::string ScreenDevice() const;
  std::optional<std::string> ReadScreen() const;
  // True when the saved screen went back; false when the console would not
  // take it.
  bool WriteScreen(const std::string& screen) const;

  int fd_;
  bool taken_ = false;
  bool installed_ = false;
  std::optional<SavedFont> font_;
  std::optional<std::string> screen_;
};

}  // namespace platform::display::terminal
