// What the emulated adapter shows: the 80x25 cells of the visible page and
// the cursor, taken from the Pc's video memory and BIOS data area in one go,
// so that the terminal code never reaches into the Pc itself.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/terminal/CursorShape.h"
#include "platform/machine/Memory.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display::terminal {

struct ScreenImage {
  // Row by row: the character byte, then the attribute byte, as in video memory.
  std::array<std::uint8_t, machine::kScreenRows * machine::kScreenColumns * 2> cells{};
  int cursorRow = 1;  // 1-based, within the page
  int cursorColumn = 1;
  bool cursorVisible = false;
  CursorShape cursorShape = CursorShape::kUnderline;

  std::uint8_t Character(int row, int column) const { return cells[Index(row, column)]; }
  std::uint8_t Attribute(int row, int column) const { return cells[Index(row, column) + 1]; }
  static constexpr std::size_t Index(int row, int column) {
    return (static_cast<std::size_t>(row - 1) * machine::kScreenColumns +
            static_cast<std::size_t>(column - 1)) *
           2;
  }
};

// The visible page of pc with the cursor of that page.
ScreenImage CaptureVisiblePage(const machine::Pc& pc);

}  // namespace platform::display::terminal
