// The mouse driver of the emulated PC (int 33h), as DOS programs know it in
// 80×25 text mode: positions in driver units, 8 to a column and 8 to a row
// (0..639 across, 0..199 down), two buttons, and the wheel extension that
// function 11h turns on (function 3 then gives the wheel's count in BH).
//
// Ownership: part of the Pc, reached with Pc::Mouse(). It is a view over the
// Pc's memory: the driver's data (position, buttons, counts, ranges, the
// cursor counter, the wheel) lives in its resident segment and nowhere else.
// PowerOn() installs it once, when the Pc is built (or leaves it out, for a
// machine without a mouse). Call() serves the program's int 33h; the display
// feeds what the pointer does with MoveTo/MoveToCell, Press/Release and
// Wheel, at any time.
//
// Unread(): the state changed since the program last asked for it with
// function 3. A display holds back its next pointer event while the last
// change is unread, so that a program sees every position a drag crosses.
#pragma once

#include <cstdint>

#include "platform/machine/Memory.h"
#include "platform/machine/PointerEvent.h"
#include "platform/machine/RegisterBlock.h"

namespace platform::machine {

inline constexpr int kMouseButtons = 2;

// Driver units per text cell, both ways.
inline constexpr int kMouseUnitsPerCell = 8;

// Where the resident driver keeps its data, below the program's memory.
inline constexpr std::uint16_t kMouseDriverSegment = 0x0F00;

class MouseDriver {
 public:
  explicit MouseDriver(Memory& memory) : memory_(memory) {}

  // Installs the driver (int 33h vector, reset state) or, with installed
  // false, leaves the machine without one: int 33h then finds nothing.
  void PowerOn(bool installed);
  bool Installed() const;

  // Serves int 33h: AX selects the function; unknown functions change
  // nothing.
  void Call(RegisterBlock& r);

  // --- fed by the display -------------------------------------------------
  // The pointer is at driver units (x, y), or on a cell; both are held
  // inside the ranges the program set and kept on whole cells, as a
  // text-mode driver keeps them.
  void MoveTo(int x, int y);
  void MoveToCell(ScreenCell cell) {
    MoveTo(cell.column0 * kMouseUnitsPerCell, cell.row0 * kMouseUnitsPerCell);
  }
  // A button went down or up where the pointer is. A press of a button
  // already down counts as its lost release and a new press; a release of
  // one already up changes nothing.
  void Press(MouseButton button);
  void Release(MouseButton button);
  // The wheel turned: positive steps toward the user (down), negative away.
  void Wheel(int steps);

  // --- read by displays and tests -----------------------------------------
  bool Unread() const;
  int X() const;
  int Y() const;
  ScreenCell Cell() const {
    return {.column0 = X() / kMouseUnitsPerCell, .row0 = Y() / kMouseUnitsPerCell};
  }
  bool ButtonDown(MouseButton button) const;
  // The driver's cursor counter is 0: the program shows its cursor. (The
  // host's own pointer stands for it; it is never drawn into the screen.)
  bool CursorShown() const;

 private:
  void Reset();
  void ReadPosition(RegisterBlock& r);
  void ReadButtonCount(RegisterBlock& r, bool presses);
  void SetRange(std::uint16_t lowField, std::uint16_t low, std::uint16_t high);
  void StepCursorCounter(int step);
  void Place(int x, int y);
  void Record(MouseButton button, bool press);
  std::uint16_t Field(std::uint16_t offset) const;
  void SetField(std::uint16_t offset, std::uint16_t value);

  Memory& memory_;
};

}  // namespace platform::machine
