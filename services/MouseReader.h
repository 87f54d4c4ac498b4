// MouseReader: what the pointer did, read through the mouse driver (int 33h)
// as a DOS program in 80x25 text mode reads it.
//
// Ownership: the toolkit keeps one MouseReader for the run (Toolkit::mouse);
// the start-up calls Start before the first screen, and every loop that
// waits for a key calls Poll beside its key poll. Start resets the driver
// (function 0) and turns the wheel on (function 11h); without a driver, Poll
// never gives anything and costs one call to find that out.
//
// Each Poll reads the position, the buttons and the wheel (function 3), and
// then the press and release counts of both buttons (functions 5 and 6), so
// that a click shorter than one poll is still seen. Moves without a button
// held are not reported.
//
// A press that makes a choice (it ends a menu, a dialog or a question, or
// opens one) is claimed by whoever acted on it (ClaimClick): the rest of its
// click then does nothing after it, wherever it lands. That is its drags and
// its release, and the second click of a double click: a press of the same
// button on the same cell within kDoubleClickTicks of that release, with
// its own drags and release. The time runs from the release as the program
// reads it, so a program slow to read after a choice only takes more of a
// double click as one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/machine/Pc.h"
#include "platform/machine/PointerEvent.h"

namespace services {

// What the pointer did, in the machine's vocabulary (PointerEvent.h): a
// move is always one with a button held (a drag), and its button is that
// one.
using platform::machine::MouseButton;
using platform::machine::PointerAction;
using platform::machine::PointerEvent;

// The clock ticks (about 55 ms each) within which a second click on the
// same cell belongs to the first: a double click.
inline constexpr std::uint32_t kDoubleClickTicks = 8;

class MouseReader {
 public:
  // Resets the driver and turns the wheel on, as a DOS program does at its
  // start; the program calls it before its first screen shows, so that no
  // click on that screen is lost to the reset. The first Poll calls it when
  // nothing did.
  void Start(platform::machine::Pc& pc);
  // The next thing the pointer did, or nothing.
  std::optional<PointerEvent> Poll(platform::machine::Pc& pc);

  // The press that Poll gave last made a choice: the rest of its click does
  // nothing after it (see above).
  void ClaimClick();

 private:
  // A claimed click, from its press until its release, then until the next
  // press (the second click of a double click, if it is one), then until
  // that one's release.
  struct Claim {
    enum class Phase { kHeld, kReleased, kSecondClick };
    PointerEvent press;
    Phase phase = Phase::kHeld;
    std::uint32_t releasedAt = 0;
  };
  std::optional<PointerEvent> NextEvent(platform::machine::Pc& pc);
  // Whether an event belongs to the claimed click (and goes).
  bool Claimed(platform::machine::Pc& pc, const PointerEvent& event);

  struct ButtonCounts {
    bool pressed = false;
    bool released = false;
    PointerEvent press, release;  // the last of each
  };
  ButtonCounts ReadCounts(platform::machine::Pc& pc, MouseButton button);
  // Queues the button's events since the last poll, in the order they happened.
  void QueueButton(const ButtonCounts& counts, bool downNow);

  bool started_ = false;
  bool present_ = false;
  platform::machine::ScreenCell cell_{.column0 = -1, .row0 = -1};  // none read yet
  std::deque<PointerEvent> pending_;
  std::optional<PointerEvent> lastPress_;
  std::optional<Claim> claim_;
};

}  // namespace services
