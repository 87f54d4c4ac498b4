// The headless display's script of pointer events, as a program that reads
// the keyboard and the mouse in one loop sees it: every event in order with
// the keys, none skipped, and the run ending when the script is used up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "tests/support/TestWorld.h"

using platform::machine::MouseButton;
using platform::machine::RegisterBlock;
using testing_support::TestWorld;

namespace {

// The cell of a 1-based row and column, for a drag's path.
platform::machine::ScreenCell At(int row, int column) {
  return platform::machine::ScreenCell::FromRow1Column1(row, column);
}

// Polls as an event loop does until the script ends; writes down every key
// and every change of the pointer's cell (1-based), buttons and wheel.
std::vector<std::string> Observe(TestWorld& w) {
  std::vector<std::string> seen;
  RegisterBlock enable{.ax = 0x11, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x33, enable);
  RegisterBlock last{.ax = 3, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x33, last);
  try {
    for (;;) {
      if (auto key = w.pc.TakeKey())
        seen.push_back("key " + std::string(1, static_cast<char>(key->character)));
      RegisterBlock r{.ax = 3, .ds = 0xFFFF, .es = 0xFFFF};
      w.pc.Interrupt(0x33, r);
      if (r.bx != last.bx || r.cx != last.cx || r.dx != last.dx) {
        seen.push_back(std::to_string(r.dx / 8 + 1) + "," + std::to_string(r.cx / 8 + 1) +
                       " buttons " + std::to_string(r.bx & 0xFF) + " wheel " +
                       std::to_string(static_cast<std::int8_t>(r.bx >> 8)));
        last = r;
      }
    }
  } catch (const platform::machine::ScriptEnded&) {
  }
  return seen;
}

}  // namespace

TEST(HeadlessMouseScript, DeliversEveryPointerEventInOrderWithTheKeys) {
  TestWorld w;
  w.display.AddKey({'a', 0x1E});
  w.display.AddClick(3, 10);
  w.display.AddKey({'b', 0x30});
  w.display.AddDrag({At(5, 5), At(5, 6), At(6, 7), At(25, 80)}, MouseButton::kRight);
  w.display.AddWheel(-2);
  w.display.AddMouseMoveUnits(17, 9);  // within cell 2,3
  w.display.AddText("c");
  EXPECT_EQ(Observe(w), (std::vector<std::string>{
                            "key a",
                            "3,10 buttons 0 wheel 0",
                            "3,10 buttons 1 wheel 0",
                            "3,10 buttons 0 wheel 0",
                            "key b",
                            "5,5 buttons 0 wheel 0",
                            "5,5 buttons 2 wheel 0",
                            "5,6 buttons 2 wheel 0",
                            "6,7 buttons 2 wheel 0",
                            "25,80 buttons 2 wheel 0",
                            "25,80 buttons 0 wheel 0",
                            "25,80 buttons 0 wheel -2",
                            "25,80 buttons 0 wheel 0",  // read once, then back to 0
                            "2,3 buttons 0 wheel 0",
                            "key c",
                        }));
}

TEST(HeadlessMouseScript, AProgramThatReadsOnlyKeysStillGetsThemAll) {
  TestWorld w;
  w.display.AddClick(2, 2);
  w.display.AddText("xy");
  w.display.AddMouseMove(4, 4);
  w.display.AddText("z");
  std::string typed;
  try {
    for (;;) {
      if (auto key = w.pc.TakeKey()) typed += static_cast<char>(key->character);
    }
  } catch (const platform::machine::ScriptEnded&) {
  }
  EXPECT_EQ(typed, "xyz");
  EXPECT_EQ(w.pc.Mouse().Cell().row0, 3);
  EXPECT_EQ(w.pc.Mouse().Cell().column0, 3);
}
