// The display on the user's terminal (ncursesw).
//
// Page 0 is the user's own terminal: text written while it is the active page
// goes to standard output at the terminal's cursor, in its colours (see
// UserScreenStream.h; bright ones in bold where the terminfo entry has only
// eight), and nothing else is touched, so "/?" and "/I" leave only their lines
// behind; while the full screen is up it waits for the user's screen. The full-screen terminal
// (CursesScreen) is started when page 1 or 2 first becomes visible; those pages are drawn on the
// alternate screen, and showing page 0 again gives the user's screen back unchanged.
//
// Input: ReadInput turns terminal input into BIOS keys in the Pc's ring and
// mouse reports into the Pc's mouse driver (TerminalPointer.h; reporting is
// on while the full screen is up), in order, and waits for the terminal
// (poll) until the deadline, so that waiting costs no CPU. While the terminal
// has the full screen, SIGTERM, SIGHUP, SIGINT and SIGQUIT make the next
// ReadInput throw platform::machine::Terminated (and every one after it, so
// the program cannot lose the request); so does a terminal that vanished
// without the signal.
//
// Ctrl+Z, and SIGTSTP from outside, suspend the editor as job control does
// (JobControl.h) where SIGTSTP is not ignored: the terminal is given back as
// at the end, and the shell's "fg" brings the editor back, redrawn.
//
// A terminal smaller than 80x25 is asked once, when the full screen starts,
// to grow (TerminalSize.h), and to take the user's size back at the end.
// While it is too small a notice stands in for the screen and keys are
// dropped, but Esc, as the notice says, ends the run as the user's choice
// (Terminated with signal 0: the editor stores its glyph, the status is 0).
//
// In a terminal that shows pixels (kitty graphics or sixel, asked once when
// the full screen starts; see graphics/GraphicsMode.h and PictureScreen.h)
// the full screen is the emulated VGA picture instead of text, drawn from the
// adapter's font memory, which then starts with the adapter's own font
// (Pc::LoadStartupFont); while the terminal is too small for the picture at its own
// size, text stands in. The first screen waits for the terminal's device
// attributes at most 100 ms; answers that come later (a slow line) are taken
// by the keyboard, never as keys, and the picture starts when they come. A
// change of the window's pixel size alone (a font zoom) lays the picture out
// again for the new cells.
//
// On a Linux virtual console (on standard output, error or input) FontChanged
// loads the adapter's font into the console; elsewhere the font has no
// visible effect. There the full screen first loads the adapter's start-up
// font (Pc::LoadStartupFont), so that the editor reads as in the window, and gives
// the user's font, map and screen back when it goes (LinuxConsoleSession.h);
// a font installed meanwhile stays.
//
// Ownership and call order: the entry point creates the display (cheaply: the
// terminal is not touched until needed), then the Pc on it, and calls End at
// the end of every run; the destructor closes it too.
#pragma once

#include <memory>
#include <optional>

#include "platform/display/Display.h"
#include "platform/display/PointerInput.h"
#include "platform/display/TerminationSignals.h"
#include "platform/display/graphics/GraphicsMode.h"
#include "platform/display/terminal/CursesKeyboard.h"
#include "platform/display/terminal/JobControl.h"
#include "platform/display/terminal/TerminalConsole.h"
#include "platform/display/terminal/TerminalPicture.h"
#include "platform/display/terminal/TerminalPointer.h"

namespace platform::display::terminal {

class CursesScreen;

class TerminalDisplay : public Display {
 public:
  // graphics: what decides the full screen's picture.
  explicit TerminalDisplay(graphics::GraphicsSetting graphics);
  // The setting read from the environment now: once at the start, as the
  // table of displays makes the terminal (DisplayChoice.h); tests,
  // benchmarks.
  TerminalDisplay();
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

 protected:
  void Show(const machine::Pc& pc) override;
  // In TerminalDisplayInput.cpp, with the rest of the input.
  void ReadInput(machine::Pc& pc, Deadline deadline) override;
  void Tone(int hertz, int ticks) override;
  void FontChanged(const machine::Pc& pc, FontOrigin origin) override;
  void PageChanged(machine::Pc& pc, int page) override;
  void Close() override;

 private:
  bool FullScreen() const;
  void EnterFullScreen();
  void LeaveFullScreen();
  void ThrowIfTerminated() const;
  // The page fits the terminal as text or as the picture: keys and the
  // pointer act on it (otherwise the notice hides it).
  bool PageFits() const;
  // The adapter's start-up font, when the picture or the console wants it;
  // without it, no picture.
  void LoadStartupFont(machine::Pc& pc);
  // Mouse reporting on (TerminalPointer.h), whenever the full screen starts
  // or returns.
  void StartPointer();

  // --- input (TerminalDisplayInput.cpp) ---
  // What a round of ReadInput met besides keys, handled once it is read.
  struct InputEvents {
    bool suspend = false;
    bool answered = false;
    bool resized = false;
  };
  // One piece of terminal input: a key or a report into the pending input;
  // a suspend or a resize noted for after the read.
  void TakeInput(const TerminalInput& input, InputEvents& events);
  // A mouse report into the pending input, as events on the emulated screen.
  void TakePointerReport(const PointerReport& report);
  void AfterInput(machine::Pc& pc, InputEvents events);
  // The keyboard took more answers of the terminal's.
  void AnswersCame(machine::Pc& pc);
  // Ctrl+Z or SIGTSTP: gives the terminal back, stops until the shell's "fg",
  // takes the terminal again and redraws (JobControl.h). Whatever the full
  // screen does on leaving and entering (LeaveFullScreen, EnterFullScreen)
  // is done here too.
  void Suspend(machine::Pc& pc);

  // The shared pieces.
  std::unique_ptr<CursesScreen> screen_;
  TerminationSignals signals_;
  JobControl jobControl_;
  // The mouse, once the full screen has started, and the input held back
  // for the program (PointerInput.h).
  std::optional<TerminalPointer> pointer_;
  PendingInput pending_;
  // The parts beside the text.
  TerminalPicture picture_;
  TerminalConsole console_;
  bool closed_ = false;
};

}  // namespace platform::display::terminal
