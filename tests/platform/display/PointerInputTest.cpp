// Pointer input on its way from a display to the program: where a point
// falls on the emulated screen, which actions count there, and the pending
// input that lets a program see every change, in order with the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/machine/Pc.h"
#include "tests/support/TestWorld.h"

using platform::display::EventAt;
using platform::display::PendingInput;
using platform::display::PointAtCell;
using platform::display::PointerEvent;
using platform::display::PointInPicture;
using platform::display::ScreenPoint;
using platform::machine::MouseButton;
using testing_support::TestWorld;

namespace {

// Gives column before row, both 0-based, and marks a point off the picture. The cell is printed
// for outside points too, so the cases can check which edge cell such a point is clamped to.
std::string Describe(const ScreenPoint& p) {
  return std::to_string(p.cell.column0) + "," + std::to_string(p.cell.row0) +
         (p.inside ? "" : " outside");
}

}  // namespace

// Each axis is clamped on its own. With 18x32 cells the picture is 80 * 18 = 1440 by 25 * 32 = 800
// pixels, so (39, 100) is one pixel too far left but keeps its row: (100 - 30) / 32 = 2, hence
// "0,2 outside". A scale of 0 must still give a cell, marked outside.
TEST(PointerInput, PointsFallOnTheScreenThroughTheScaleAndPlace) {
  struct Case {
    const char* what;
    ScreenPoint point;
    const char* expected;
  };
  // A picture at scale 2 with its corner at (40, 30): cells of 18x32 pixels.
  const Case cases[] = {
      {"the first pixel", PointInPicture(40, 30, 2, 40, 30), "0,0"},
      {"the last pixel of the first cell", PointInPicture(40 + 17, 30 + 31, 2, 40, 30), "0,0"},
      {"the first of the next", PointInPicture(40 + 18, 30 + 32, 2, 40, 30), "1,1"},
      {"the last pixel", PointInPicture(40 + 1439, 30 + 799, 2, 40, 30), "79,24"},
      {"left of the picture", PointInPicture(39, 100, 2, 40, 30), "0,2 outside"},
      {"above it", PointInPicture(100, 29, 2, 40, 30), "3,0 outside"},
      {"right of it", PointInPicture(40 + 1440, 100, 2, 40, 30), "79,2 outside"},
      {"below it", PointInPicture(100, 30 + 800, 2, 40, 30), "3,24 outside"},
      {"far off", PointInPicture(-100000, 100000, 2, 40, 30), "0,24 outside"},
      {"no scale", PointInPicture(50, 50, 0, 0, 0), "0,0 outside"},
      {"a cell", PointAtCell({.column0 = 12, .row0 = 7}), "12,7"},
      {"beyond 80 columns", PointAtCell({.column0 = 80, .row0 = 7}), "79,7 outside"},
      {"beyond 25 rows", PointAtCell({.column0 = 3, .row0 = 25}), "3,24 outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(c.point), c.expected) << c.what;
}

TEST(PointerInput, OffTheScreenOnlyMovesAndReleasesCount) {
  using Kind = platform::machine::PointerAction;
  // The form a point right of the picture takes: already clamped to column 79, with the flag as
  // the sole sign that it was outside.
  ScreenPoint outside{.cell = {.column0 = 79, .row0 = 3}, .inside = false};
  ScreenPoint inside{.cell = {.column0 = 5, .row0 = 3}, .inside = true};
  for (Kind kind : {Kind::kMove, Kind::kPress, Kind::kRelease, Kind::kWheel}) {
    EXPECT_TRUE(EventAt(kind, inside)) << static_cast<int>(kind);
    // A release has to count out there, or a button pressed on the screen and let go beyond it
    // would stay down for the program.
    bool counts = kind == Kind::kMove || kind == Kind::kRelease;
    auto event = EventAt(kind, outside);
    ASSERT_EQ(event.has_value(), counts) << static_cast<int>(kind);
    if (event) {
      // The event carries the clamped cell, so a drag past the right edge holds at the last
      // column.
      EXPECT_EQ(event->cell.column0, 79);
    }
  }
}

namespace {

PointerEvent Move(int column, int row) {
  return {.action = platform::machine::PointerAction::kMove,
          .cell = {.column0 = column, .row0 = row}};
}

// A program's look: function 3; gives the cell it sees.
std::string Look(TestWorld& w) {
  // Function 3 answers with the position in units of 8 per cell, in cx and dx, and the buttons in
  // bx, where 1 is the left button.
  platform::machine::RegisterBlock r{.ax = 3, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x33, r);
  return std::to_string(r.cx / 8) + "," + std::to_string(r.dx / 8) + " " + std::to_string(r.bx);
}

}  // namespace

// One look follows each delivery, so each round lets one pointer change through. The key stands
// behind the press and so arrives in the fourth round, together with the move to 4,2.
TEST(PointerInput, EveryChangeWaitsUntilTheProgramHasSeenTheOneBefore) {
  TestWorld w;
  Look(w);
  PendingInput pending;
  pending.Add(Move(1, 1));
  pending.Add(Move(1, 1));  // the same cell: no change to wait for
  pending.Add(Move(2, 1));
  pending.Add(PointerEvent{.action = platform::machine::PointerAction::kPress,
                           .cell = {.column0 = 3, .row0 = 1}});
  pending.Add(platform::keys::BiosKey{'a', 0x1E});
  pending.Add(Move(4, 2));
  std::vector<std::string> seen;
  std::string typed;
  // The bound on rounds makes a queue that never drains fail the comparison below instead of
  // hanging the test.
  for (int round = 0; round < 10 && !pending.Empty(); ++round) {
    pending.Deliver(w.pc, false);
    seen.push_back(Look(w));
    while (auto key = w.pc.Keyboard().Take()) typed += static_cast<char>(key->character);
    // The typed text accumulates and is added after the look, so rounds before the key end in a
    // bare space.
    seen.back() += " " + typed;
  }
  // Button 1 is still down at 4,2 because no release was queued. Had the repeated move to 1,1
  // counted as a change, "1,1 0 " would appear twice.
  EXPECT_EQ(seen, (std::vector<std::string>{"1,1 0 ", "2,1 0 ", "3,1 1 ", "4,2 1 a"}));
}

TEST(PointerInput, AProgramThatDoesNotLookIsPassedOnceAWait) {
  TestWorld w;
  PendingInput pending;
  pending.Add(Move(1, 1));
  pending.Add(Move(2, 2));
  pending.Add(platform::keys::BiosKey{'a', 0x1E});
  pending.Add(Move(3, 3));
  pending.Deliver(w.pc, false);  // the first change goes in; the rest waits for a look
  EXPECT_EQ(pending.Size(), 3u);
  // Nothing has looked since the last delivery, so this one changes nothing.
  pending.Deliver(w.pc, false);
  EXPECT_EQ(pending.Size(), 3u);
  // The move to 2,2 goes in unseen. The key and the move to 3,3 stay queued behind it.
  pending.Deliver(w.pc, true);  // the program waits: one change is passed over
  EXPECT_EQ(w.pc.Mouse().Cell().column0, 2);
  EXPECT_EQ(pending.Size(), 2u);
  pending.Deliver(w.pc, true);  // then the key comes, and the next change
  EXPECT_EQ(w.pc.Mouse().Cell().column0, 3);
  EXPECT_TRUE(pending.Empty());
  EXPECT_EQ(w.pc.Keyboard().Take()->character, 'a');
}

TEST(PointerInput, AFloodBeyondTheBoundGoesInAtOnceAndKeepsEveryButton) {
  TestWorld w;
  PendingInput pending;
  const std::size_t flood = PendingInput::kLimit * 2;
  for (std::size_t i = 0; i < flood; ++i) {
    // Presses and releases alternate, so each event changes the button state and none can be
    // dropped as a repeat.
    auto action = i % 2 == 0 ? platform::machine::PointerAction::kPress
                             : platform::machine::PointerAction::kRelease;
    pending.Add(
        PointerEvent{.action = action, .cell = {.column0 = static_cast<int>(i % 80), .row0 = 0}});
  }
  pending.Deliver(w.pc, false);
  EXPECT_LE(pending.Size(), PendingInput::kLimit);
  // Function 5 with bx = 0 asks for the left button's press count, which reveals presses that no
  // look came between.
  platform::machine::RegisterBlock presses{.ax = 5, .bx = 0, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x33, presses);
  // Half of the events that went in are presses. With a limit of 100, say, 200 events are added,
  // 100 stay queued and 100 go in, 50 of them presses.
  EXPECT_EQ(presses.bx, (flood - PendingInput::kLimit) / 2);
}
