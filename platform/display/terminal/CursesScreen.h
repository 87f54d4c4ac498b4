// The full-screen terminal, driven by ncursesw through terminfo.
//
// Creating a CursesScreen takes the terminal on standard output (or, when
// that is a file or a pipe, the controlling terminal): the alternate screen
// (smcup), raw mode (Ctrl+C, Ctrl+S, Ctrl+Q, Ctrl+Z and Ctrl+V reach the
// program as keys; the display turns Ctrl+Z into a suspend, JobControl.h), no
// echo, keypad mode and the colours. Show draws an image of the emulated page
// at the top left of the terminal, sending only the cells that changed since
// the last Show; in a terminal smaller than 80x25 it shows a short notice
// instead (which says that Esc ends the program), and the first Show after
// the terminal grew redraws everything. Leave empties the alternate screen and
// gives the user's screen back (endwin: rmcup, the tty modes and the user's
// cursor); Return takes the terminal again.
//
// Ownership: one at a time, owned by the TerminalDisplay; destroying it ends
// ncurses for good.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/display/AttributeColours.h"
#include "platform/display/terminal/CursesKeyboard.h"
#include "platform/display/terminal/ScreenImage.h"
#include "platform/display/terminal/TerminalSize.h"

struct screen;  // ncurses' SCREEN

namespace platform::display::terminal {

class CursesScreen {
 public:
  // Throws platform::machine::FatalError when the terminal cannot be driven (standard
  // input not a terminal, an unknown or missing TERM).
  CursesScreen();
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  void Show(const ScreenImage& image);
  // The terminal changed its size: the next Show starts afresh.
  void Resized();
  // The adapter's font has been loaded (again) into the Linux console: the
  // next Show writes every cell again, each naming its code's glyph
  // (LinuxConsoleFont.h, ConsoleCharacterFor). The console picks a cell's
  // glyph when the cell is written, so a cell not written again would keep
  // the glyph it had under the font and map before.
  void UseLoadedConsoleFont();
  // At least 80x25 cells, so that the whole page fits.
  bool Fits() const;
  // Asks a terminal that is too small to grow to 80x25 (TerminalSize.h),
  // once in the screen's life; the destructor asks for the user's size again
  // if the terminal took the size asked for.
  void AskToGrow();
  // The terminal's size in cells.
  int Columns() const;
  int Lines() const;
  // Where the screen's bytes go.
  int OutputFd() const { return outputFd_; }

  // Empties the screen in black and hides the cursor, for a picture drawn
  // around ncurses (PictureScreen.h); the next Show draws everything again.
  void ClearForPicture();
  // Gives bytes read before ncurses had the keyboard back to it, to be read
  // as typed keys.
  void Unread(const std::string& bytes);
  // Bytes written on every Leave before the alternate screen is emptied:
  // those that take a graphics mode's images off it, which emptying the
  // screen leaves in place.
  void SetLeavingBytes(std::string bytes) { leavingBytes_ = std::move(bytes); }

  void Leave();
  void Return();
  bool Left() const { return left_; }

  void Bell();
  CursesKeyboard& Keyboard() { return keyboard_; }

 private:
  // The stream the screen goes to: standard output, or the terminal itself
  // (ownOutput_) when standard output is no terminal and /dev/tty opens.
  std::FILE* OpenOutput();
  void ShowNotice();
  // Clears the alternate screen in the terminal's own colours. It is given up
  // right after, but a terminal that changed its size meanwhile may carry its
  // lines over into the user's screen and history when giving that back (tmux
  // reflows them, joining the editor's rows to the user's lines); cleared,
  // nothing of the editor's goes along. Terminals without an alternate screen
  // keep the editor's last image, as before.
  void EmptyAlternateScreen();
  // Draws the cells that differ from those shown (all of them on a cleared
  // screen) and keeps the image as shown; true when a cell was drawn.
  bool DrawChangedCells(const ScreenImage& image);
  // Whether a row drawn anew now holds what another row of the terminal
  // shows. ncurses then takes the row for one that moved: it scrolls a
  // region of the terminal and repaints what the scroll brought along, many
  // times the cost of the few cells that changed (the rows of the glyph
  // boxes often look alike in a real font, and a grid cursor stepping down
  // one makes two of them trade places).
  bool ChangedRowLooksMoved(const std::bitset<machine::kScreenRows>& changed) const;
  // Sends the changed rows but the last one refresh each: in a refresh that
  // changes one row ncurses sees no row moved, since every other row is
  // still where it was. The last goes with the next refresh.
  void RefreshRowByRow(const std::bitset<machine::kScreenRows>& changed);
  void DrawCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
  int PairFor(const CellLook& look);
  // Shows, hides and shapes the cursor; returns the DECSCUSR parameter to send
  // after the refresh, if the shape has to change.
  std::optional<int> ApplyCursor(const ScreenImage& image);
  void SendCursorShape(int parameter);

  struct CursorLook {
    bool visible;
    CursorShape shape;
    friend bool operator==(const CursorLook&, const CursorLook&) = default;
  };

  screen* screen_ = nullptr;
  // The terminal itself, opened when standard output is not a terminal.
  std::FILE* ownOutput_ = nullptr;
  int outputFd_ = 1;  // where ncurses writes
  CursesKeyboard keyboard_;
  ColourDepth depth_ = ColourDepth::kNone;
  bool useDefaultPair_ = false;  // too few pairs to leave pair 0 out
  std::bitset<kColourPairsUsed> pairsReady_;
  const char* setCursorShape_ = nullptr;  // terminfo Ss, when the terminal has it
  bool shapeChanged_ = false;             // the user's shape has to come back
  // What the terminal shows now; empty after a resize, a notice or Return.
  std::optional<std::array<std::uint8_t, machine::kScreenRows * machine::kScreenColumns * 2>>
      shown_;
  std::optional<CursorLook> cursorShown_;
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  bool noticeShown_ = false;
  // The user's size, and the size asked for, once AskToGrow has asked.
  std::optional<TerminalSize> sizeBeforeAsking_;
  TerminalSize sizeAsked_;
  bool left_ = false;
  bool consoleFontLoaded_ = false;
  std::string leavingBytes_;
};

}  // namespace platform::display::terminal
