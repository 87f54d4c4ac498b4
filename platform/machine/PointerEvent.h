// The pointer's one vocabulary, from the display to the editor: a cell of
// the emulated 80x25 text screen, the buttons, and what the pointer did.
//
// A ScreenCell counts from 0 and names the column first (x, then y), as the
// mouse driver's units and the displays count; its fields say so. The
// toolkit and the editor speak of 1-based rows and columns, row first, as
// the screen's texts are placed (Console::Locate): Row1 and Column1 give
// those, and FromRow1Column1 makes a cell of them.
//
// A PointerEvent is what the pointer did at a cell. Displays hand them to the
// mouse driver (ApplyPointerEvent); the mouse reader gives the program the
// same kind of event back, read through int 33h, where a move is always one
// with a button held (a drag) and every event is placed.
#pragma once

#include <cstdint>

namespace platform::machine {

struct ScreenCell {
  int column0 = 0;
  int row0 = 0;

  constexpr int Row1() const { return row0 + 1; }
  constexpr int Column1() const { return column0 + 1; }
  static constexpr ScreenCell FromRow1Column1(int row1, int column1) {
    return {.column0 = column1 - 1, .row0 = row1 - 1};
  }
  bool operator==(const ScreenCell&) const = default;
};

// Buttons by their driver number (int 33h functions 5 and 6; bit n of the
// button mask).
enum class MouseButton : std::uint8_t { kLeft = 0, kRight = 1 };

enum class PointerAction : std::uint8_t {
  kMove,     // the pointer moved to the cell
  kPress,    // a button went down at the cell
  kRelease,  // a button went up at the cell
  kWheel,    // the wheel turned by steps (positive: toward the user, down)
};

struct PointerEvent {
  PointerAction action = PointerAction::kMove;
  MouseButton button = MouseButton::kLeft;  // pressed, released, or held in a drag
  ScreenCell cell{};
  int steps = 0;  // the wheel
  // false: where the pointer already is (cell not used); a display's event
  // only, as the headless display scripts a press on its own.
  bool placed = true;
};

}  // namespace platform::machine
