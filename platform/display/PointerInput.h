// What the pointer did, as a display hands it to the emulated PC, and the
// input a display holds back until the program has taken what came before.
//
// A program sees the pointer by asking the mouse driver where it is (int 33h
// function 3), not by events: a drag that crosses ten cells between two of
// its looks would show it only the last. So a display queues its input here
// and Deliver lets it into the Pc in order, holding everything back while
// the mouse driver has a change the program has not read yet (the next look
// then sees the next change). Once the program has looked long enough
// without reading the pointer (programWaits) the held change is taken as
// seen: a part of the program that reads only keys still gets every key.
// The queue is bounded: beyond kLimit waiting events the oldest goes in at
// once, so a flood costs memory only up to the bound and loses no button.
//
// Ownership: one per display that reads real input (terminal, window), kept
// for the display's life; Add as input arrives, Deliver on every ReadInput.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <variant>

#include "platform/keys/BiosKey.h"
#include "platform/machine/MouseDriver.h"
#include "platform/machine/PointerEvent.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display {

// What the pointer did is a machine::PointerEvent (PointerEvent.h), the one
// vocabulary from here to the editor.
using machine::PointerAction;
using machine::PointerEvent;
using machine::ScreenCell;

// Where a point of the display falls on the emulated screen: its cell, held
// to the screen, and whether it lay on the screen at all.
struct ScreenPoint {
  ScreenCell cell{};
  bool inside = false;
};

// A point given as a cell of the emulated screen, maybe beyond it.
ScreenPoint PointAtCell(ScreenCell cell);

// A pixel of a picture of the emulated screen (720x400, cells of 9x16)
// enlarged scale times and placed with its top left corner at (left, top).
ScreenPoint PointInPicture(int x, int y, int scale, int left, int top);

// The event for a pointer action at a point, or nothing when it changes
// nothing: a press or a wheel step off the screen (in a margin) is ignored;
// a move or a release there happens at the nearest cell, so that a drag
// leaving the screen ends at its edge and no button stays down.
std::optional<PointerEvent> EventAt(PointerAction action, const ScreenPoint& point,
                                    machine::MouseButton button = machine::MouseButton::kLeft,
                                    int steps = 0);

// Whether the user wants the mouse: ZNAKOPIS_MOUSE=off (any case) turns it
// off in every display, and the emulated PC then has no mouse driver.
bool MouseWanted();

// Hands an event to the Pc's mouse driver.
void ApplyPointerEvent(machine::Pc& pc, const PointerEvent& event);

class PendingInput {
 public:
  static constexpr std::size_t kLimit = 4096;

  void Add(keys::BiosKey key) { items_.emplace_back(key); }
  void Add(const PointerEvent& event) { items_.emplace_back(event); }
  bool Empty() const { return items_.empty(); }
  std::size_t Size() const { return items_.size(); }

  // Lets into the Pc what it may take now (see above): keys into its ring,
  // pointer events into its mouse driver.
  void Deliver(machine::Pc& pc, bool programWaits);

 private:
  std::deque<std::variant<keys::BiosKey, PointerEvent>> items_;
};

}  // namespace platform::display
