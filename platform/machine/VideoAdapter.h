// The text-mode video adapter of the emulated PC: three pages of 80x25 cells
// (character byte, attribute byte) at B800h, or at B000h when the equipment
// byte shows a monochrome adapter; the cursor position of each page, the
// cursor shape and the shown page in the BIOS data area; and the adapter's
// font memory.
//
// Ownership: part of the Pc, reached with Pc::Video(). It is a view over the
// Pc's memory, where all of that lives; it keeps only a count of font loads,
// by which displays see that the font changed. PowerOn() sets up the BIOS
// video data and blank pages once, when the Pc is built.
//
// Rows and columns are 1-based, pages 0..2. Callers check their arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/machine/Memory.h"

namespace platform::machine {

// A rectangle of cells, rows top..bottom and columns left..right, inclusive.
struct CellRect {
  int top = 1;
  int left = 1;
  int bottom = kScreenRows;
  int right = kScreenColumns;
};

enum class ScrollDirection { kUp, kDown };

class VideoAdapter {
 public:
  explicit VideoAdapter(Memory& memory) : memory_(memory) {}

  // Mode 3 (mode 7 on a monochrome adapter), 80x25, page 0 shown, the cursor
  // on lines 6..7, and every page blanks in light grey on black.
  void PowerOn(bool monochrome);

  // --- cells ----------------------------------------------------------------
  // B000h when the equipment byte says monochrome, else B800h.
  std::uint16_t Segment() const;
  // Linear address of cell (row, column) of a page.
  std::uint32_t CellAddress(int page, int row, int column) const;
  std::uint8_t CellCharacter(int page, int row, int column) const;
  std::uint8_t CellAttribute(int page, int row, int column) const;
  void SetCell(int page, int row, int column, std::uint8_t character, std::uint8_t attribute);

  // Moves the rows of a rectangle of a page up or down by lines rows; the rows
  // it leaves become blanks in attribute. lines 0, or more than the
  // rectangle's height, blanks the whole rectangle.
  void ScrollRows(int page, CellRect rect, int lines, ScrollDirection direction,
                  std::uint8_t attribute);

  // --- pages and cursor -----------------------------------------------------
  // The page whose start the word at 0:044E holds (0..2).
  int VisiblePage() const;
  // Shows a page: the page byte and the page offset word. True when the page
  // byte named another page before.
  bool ShowPage(int page);

  int CursorRow(int page) const;
  int CursorColumn(int page) const;
  void SetCursor(int page, int row, int column);
  bool CursorVisible() const;
  int CursorStartLine() const;  // without the hidden bit
  int CursorStopLine() const;
  // Changes the parts of the cursor shape that are given.
  void SetCursorShape(std::optional<bool> visible, std::optional<int> startLine,
                      std::optional<int> stopLine);

  // --- font memory ----------------------------------------------------------
  // Only the first 16 bytes of a slot are shown.
  const FontPlane& FontMemory() const { return memory_.Font(); }
  // Loads glyphs of bytesPerGlyph rows each into the slots from firstCode on;
  // each slot gets the glyph's first 32 rows and zeros behind them. Glyphs
  // past code 255 are left out.
  void LoadGlyphs(int firstCode, int bytesPerGlyph, std::string_view glyphs);
  // Bumped by every load.
  std::uint64_t FontGeneration() const { return fontGeneration_; }

 private:
  std::uint8_t* RowBytes(int page, int row, int left, int right);
  void CopyRow(int page, int from, int to, int left, int right);
  void BlankRow(int page, int row, int left, int right, std::uint8_t attribute);

  Memory& memory_;
  std::uint64_t fontGeneration_ = 0;
};

}  // namespace platform::machine
