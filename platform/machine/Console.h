// The text console of the emulated PC: colour, cursor, writes with scrolling
// inside the text window, three video pages, key polling, tones and the clock.
//
// Ownership: part of the Pc, reached with Pc::GetConsole(). The cursor lives in
// the BIOS data area of the Pc's memory; the console keeps only what the
// language runtime keeps (current colour, text window, active page).
//
// Rows and columns are 1-based. An argument out of range (row, column, page,
// colour) is a fatal error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/VideoAdapter.h"

namespace platform::machine {

class Pc;

class Console {
 public:
  explicit Console(Pc& pc) : pc_(pc) {}

  // Colour of later writes and clears: foreground 0..31 (16..31 blink),
  // background 0..15 (8..15 show as 0..7).
  void SetColour(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t Attribute() const;

  // Moves the cursor and sets its visibility and shape; each part may be left out.
  void Locate(std::optional<int> row, std::optional<int> column,
              std::optional<bool> visible = std::nullopt,
              std::optional<int> startLine = std::nullopt,
              std::optional<int> stopLine = std::nullopt);
  int Row() const;
  int Column() const;

  // Bytes from the cursor in the current colour; the cursor ends behind them.
  // Every byte is a glyph (control bytes included). A write reaching column 80
  // leaves the cursor there; the next byte goes to the next row, scrolling the
  // window when it was its bottom row.
  void Write(std::string_view text);
  // As Write, then column 1 of the next row (scrolling on the bottom row).
  void WriteLine(std::string_view text = {});

  void SetTextWindow(int top, int bottom);
  // The window of the active page becomes blanks in the current colour; the
  // cursor goes to its first cell.
  void Clear();

  void SelectPages(int active, int visible);
  int ActivePage() const { return activePage_; }

  // Attribute of a cell of the active page.
  int ReadCellAttribute(int row, int column);

  // The next key: one byte, or byte 0 and the scan code; empty when none waits.
  std::string PollKey();

  void Sound(int hertz, int ticks);

  // Clock ticks (about 1/18.2 s) since midnight. A read that gives the same
  // value as the two reads before it is a program polling for the next tick:
  // the display may sleep until that tick, so the wait costs no CPU.
  std::uint32_t Timer();

  // Back to the system with exit code 0.
  [[noreturn]] void EndProgram();

 private:
  void NewLine();
  void PutByte(std::uint8_t byte);
  CellRect Window() const;
  void ScrollWindowUp();
  void SetCursor(int row, int column);

  Pc& pc_;
  int foreground_ = 7;
  int background_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = 25;
  int activePage_ = 0;
  bool pendingWrap_ = false;
  // The last value the clock read gave, and how many reads in a row gave it
  // again.
  std::optional<std::uint32_t> lastTimer_;
  int repeatedReads_ = 0;
};

}  // namespace platform::machine
