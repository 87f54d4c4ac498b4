// Page 0, the user's own screen, as the program's standard output stream.
//
// Text that the program writes while page 0 is the active page (the usage
// text, the install message) goes to standard output as a plain stream at
// the terminal's cursor, in UTF-8, each line ended by "\n". Where standard
// output is a terminal that takes colours, the display says so (UseColours):
// the attribute becomes an SGR sequence before the text and a reset after
// it, so that the line break and whatever the shell prints next keep the
// user's colours; elsewhere (a file, a pipe, a dumb terminal, a window's or
// a browser's output) the text goes without escape sequences.
//
// A display whose full screen covers the user's screen (the terminal's
// alternate screen) hides it while the full screen is up: the text waits and
// is written when the user's screen comes back. The usage text and the
// install message are the whole answer of their roads, so one that standard
// output refuses (a full disk, a closed pipe) ends the run with the one
// report "standard output: <reason>"; text written when the user's screen
// comes back at the end has no road left to fail.
//
// Ownership: one per display, inside it (Display.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/AttributeColours.h"

namespace platform::display {

// The text as it goes to a terminal of the given colour depth, or to
// anything else (nothing: plain text).
std::string FormatUserScreenText(std::string_view cp852, std::uint8_t attribute, bool lineBreak,
                                 std::optional<ColourDepth> terminal);

// Writes all bytes to a file descriptor, going on after interrupted writes;
// false (errno telling why) when the descriptor refuses them (a full disk, a
// closed pipe). Writes to the terminal itself may ignore that.
bool WriteAll(int fd, std::string_view bytes);

class UserScreenStream {
 public:
  // What a test keeps instead of standard output: the CP852 bytes with their
  // attribute, as the program wrote them.
  using Recorder =
      std::function<void(std::string_view cp852, std::uint8_t attribute, bool lineBreak)>;

  // The colours of the terminal on standard output; nothing: plain text.
  void UseColours(std::optional<ColourDepth> colours) { colours_ = colours; }
  void RecordInstead(Recorder recorder) { recorder_ = std::move(recorder); }

  // FatalError "standard output: ..." when standard output refuses it.
  void Write(std::string_view cp852, std::uint8_t attribute, bool lineBreak);
  // While hidden the text waits; shown again, what waited is written.
  void Hide(bool hidden);

 private:
  std::optional<ColourDepth> colours_;
  Recorder recorder_;
  bool hidden_ = false;
  std::string held_;
};

}  // namespace platform::display
