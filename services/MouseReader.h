// MouseReader: what the pointer did, read through the mouse driver (int 33h)
// as a DOS program in 80x25 text mode reads it.
//
// Ownership: the toolkit keeps one MouseReader for the run (Toolkit::mouse);
// every loop that waits for a key calls Poll beside its key poll. On its
// first call it resets the driver (function 0) and turns the wheel on
// (function 11h); without a driver, Poll never gives anything and costs one
// call to find that out.
//
// Each Poll reads the press and release counts of both buttons (functions 5
// and 6), so that a click shorter than one poll is still seen, and then the
// position, the buttons and the wheel (function 3). Moves without a button
// held are not reported. Rows and columns are the
// screen's, 1-based.
#pragma once

#include <deque>
#include <optional>

#include "platform/machine/Pc.h"

namespace services {

enum class PointerButton { kLeft, kRight };

enum class PointerAction {
  kPress,    // a button went down at (row, column)
  kRelease,  // a button went up at (row, column)
  kDrag,     // the pointer moved to (row, column) with the button held
  kWheel,    // the wheel turned by steps (positive: towards the user)
};

struct PointerEvent {
  PointerAction action = PointerAction::kPress;
  PointerButton button = PointerButton::kLeft;
  int row = 1;
  int column = 1;
  int steps = 0;
};

class MouseReader {
 public:
  // The next thing the pointer did, or nothing.
  std::optional<PointerEvent> Poll(platform::machine::Pc& pc);

 private:
  void Start(platform::machine::Pc& pc);
  struct ButtonCounts {
    bool pressed = false;
    bool released = false;
    PointerEvent press, release;  // the last of each
  };
  ButtonCounts ReadCounts(platform::machine::Pc& pc, PointerButton button);
  // Queues the button's events since the last poll, in the order they happened.
  void QueueButton(const ButtonCounts& counts, bool downNow);

  bool started_ = false;
  bool present_ = false;
  int row_ = 0;
  int column_ = 0;
  std::deque<PointerEvent> pending_;
};

}  // namespace services
