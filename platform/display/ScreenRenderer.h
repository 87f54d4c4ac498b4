// The software picture of the emulated VGA text screen.
//
// CaptureScreen copies everything a frame depends on out of the Pc (the
// visible page's cells, the adapter's font memory and the cursor), so that the
// window can compare it with the last frame it drew and redraw only on a
// change, and can repaint it later without the Pc. RenderScreen turns such a
// capture into the 720x400 picture of colour numbers: 80x25 cells of 9x16 pixels, column 9
// repeating column 8 for the line-drawing codes C0h..DFh and blank for all
// others, attribute bit 7 meaning blink, the cursor drawn over its scan lines
// in the cell's foreground colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "fontformats/VgaCell.h"
#include "platform/display/VgaTiming.h"
#include "platform/machine/Memory.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display {

inline constexpr int kCellWidth = fontformats::kVgaCellWidth;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = machine::kScreenColumns * kCellWidth;  // 720
inline constexpr int kPictureHeight = machine::kScreenRows * kCellHeight;   // 400
inline constexpr int kGlyphBytes = 16;

struct ScreenState {
  // Character and attribute byte of each cell, row by row.
  std::array<std::uint8_t, machine::kScreenRows * machine::kScreenColumns * 2> cells{};
  // 16 row bytes per code, top row first, bit 7 leftmost.
  std::array<std::uint8_t, 256 * kGlyphBytes> glyphs{};
  bool cursorShown = false;  // visible and on the screen
  int cursorRow = 0;         // 0-based
  int cursorColumn = 0;      // 0-based
  int cursorStart = 0;       // scan lines, 0..31 as the BIOS holds them
  int cursorStop = 0;
  bool anyBlinkingCell = false;

  bool operator==(const ScreenState&) const = default;

  // Whether anything on the screen changes with the blink.
  bool Blinks() const { return cursorShown || anyBlinkingCell; }

  // The blink phase as far as it shows: halves that change nothing on this
  // screen are folded into "on", so that they need no new frame.
  BlinkPhase Visible(BlinkPhase phase) const {
    return {.cursorOn = !cursorShown || phase.cursorOn, .textOn = !anyBlinkingCell || phase.textOn};
  }
};

ScreenState CaptureScreen(const machine::Pc& pc);

// A block of whole cells: rows top..bottom, columns left..right (0-based,
// inclusive).
struct CellBlock {
  int top = 0;
  int left = 0;
  int bottom = machine::kScreenRows - 1;
  int right = machine::kScreenColumns - 1;
  bool operator==(const CellBlock&) const = default;
};
inline constexpr CellBlock kWholeScreen{};

// The smallest block that holds every cell that looks different on two
// screens, each in its blink phase (its glyph's rows, its colours after the
// blink, the cursor's lines in it); nothing when no cell does. A display
// that keeps its last picture redraws only this block of it.
std::optional<CellBlock> ChangedCells(const ScreenState& before, BlinkPhase beforePhase,
                                      const ScreenState& after, BlinkPhase afterPhase);

// Draws the picture, or the block of it, into pixels (kPictureWidth *
// kPictureHeight values, row by row; the pixels outside the block are left
// as they are): attribute colour numbers 0..15, which a display turns into
// its colours (ApplyVgaPalette for the window; the graphics terminals send
// the numbers as they are, with the palette beside them).
void RenderScreen(const ScreenState& screen, BlinkPhase phase, std::span<std::uint8_t> pixels,
                  const CellBlock& block = kWholeScreen);

}  // namespace platform::display
