// The int 33h mouse driver as a DOS program sees it: tables of calls, each
// with what the pointer did before it and what the registers hold after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/machine/Pc.h"
#include "tests/support/TestWorld.h"

using platform::machine::MouseButton;
using platform::machine::MouseDriver;
using platform::machine::RegisterBlock;
using testing_support::TestWorld;

namespace {

constexpr auto kLeft = MouseButton::kLeft;
constexpr auto kRight = MouseButton::kRight;

// One call: what the pointer does first (may be empty), the call's AX, BX,
// CX, DX, and the registers expected after it (-1: not looked at).
struct Call {
  std::string what;
  std::function<void(MouseDriver&)> pointer;
  std::uint16_t ax, bx, cx, dx;
  // Wider than the 16-bit registers, so that -1 stays apart from 0xFFFF, a value a reset really
  // returns in AX.
  int outAx, outBx, outCx, outDx;
};

// Issues one int 33h and hands back the registers as the driver left them. The interrupt changes r
// in place, so a register the driver does not touch comes back with the value it went in with.
RegisterBlock Int33(TestWorld& w, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                    std::uint16_t dx = 0) {
  RegisterBlock r{.ax = ax, .bx = bx, .cx = cx, .dx = dx, .ds = 0xFFFF, .es = 0xFFFF};
  w.pc.Interrupt(0x33, r);
  return r;
}

// Runs the calls in order on one fresh machine.
void RunCalls(const std::vector<Call>& calls) {
  // The one machine serves the whole table: a row starts from the position, buttons, counts and
  // ranges the rows before it left, so rows cannot be moved or dropped on their own.
  TestWorld w;
  for (const Call& call : calls) {
    // A row with nullptr holds an empty function; calling that would throw, so such a row goes
    // straight to the interrupt.
    if (call.pointer) call.pointer(w.pc.Mouse());
    RegisterBlock r = Int33(w, call.ax, call.bx, call.cx, call.dx);
    if (call.outAx >= 0) {
      EXPECT_EQ(r.ax, call.outAx) << call.what;
    }
    if (call.outBx >= 0) {
      EXPECT_EQ(r.bx, call.outBx) << call.what;
    }
    if (call.outCx >= 0) {
      EXPECT_EQ(r.cx, call.outCx) << call.what;
    }
    if (call.outDx >= 0) {
      EXPECT_EQ(r.dx, call.outDx) << call.what;
    }
  }
}

}  // namespace

TEST(MouseDriver, ResetPositionAndButtons) {
  RunCalls({
      {"reset: installed, two buttons", nullptr, 0, 0, 0, 0, 0xFFFF, 2, -1, -1},
      {"after reset the pointer is in the middle", nullptr, 3, 0, 0, 0, -1, 0, 320, 96},
      {"a cell is 8 units both ways",
       [](MouseDriver& m) { m.MoveToCell({.column0 = 79, .row0 = 24}); }, 3, 0, 0, 0, -1, 0, 632,
       192},
      {"units are kept on whole cells", [](MouseDriver& m) { m.MoveTo(13, 15); }, 3, 0, 0, 0, -1, 0,
       8, 8},
      {"left down", [](MouseDriver& m) { m.Press(kLeft); }, 3, 0, 0, 0, -1, 1, 8, 8},
      {"both down", [](MouseDriver& m) { m.Press(kRight); }, 3, 0, 0, 0, -1, 3, 8, 8},
      {"left up", [](MouseDriver& m) { m.Release(kLeft); }, 3, 0, 0, 0, -1, 2, 8, 8},
      {"beyond the screen stays at its edge", [](MouseDriver& m) { m.MoveTo(9999, -50); }, 3, 0, 0,
       0, -1, 2, 632, 0},
      {"far beyond too", [](MouseDriver& m) { m.MoveTo(-2000000000, 2000000000); }, 3, 0, 0, 0, -1,
       2, 0, 192},
      {"set position", nullptr, 4, 0, 100, 50, -1, -1, -1, -1},
      {"set position keeps whole cells", nullptr, 3, 0, 0, 0, -1, 2, 96, 48},
      {"reset keeps buttons that are held", nullptr, 0, 0, 0, 0, 0xFFFF, 2, -1, -1},
      {"held right button after reset", nullptr, 3, 0, 0, 0, -1, 2, 320, 96},
      {"an unknown function changes nothing", nullptr, 0x55, 7, 8, 9, 0x55, 7, 8, 9},
  });
}

TEST(MouseDriver, PressAndReleaseCounts) {
  RunCalls({
      {"no presses yet", nullptr, 5, 0, 0, 0, 0, 0, 0, 0},
      {"two left clicks, the last at 3,2",
       [](MouseDriver& m) {
         m.MoveToCell({.column0 = 1, .row0 = 1});
         m.Press(kLeft);
         m.Release(kLeft);
         m.MoveToCell({.column0 = 3, .row0 = 2});
         m.Press(kLeft);
       },
       5, 0, 0, 0, 1, 2, 24, 16},
      {"the count went back to zero", nullptr, 5, 0, 0, 0, 1, 0, 24, 16},
      {"a press of a held button is a new press: its release was lost",
       [](MouseDriver& m) {
         m.MoveToCell({.column0 = 4, .row0 = 3});
         m.Press(kLeft);
       },
       5, 0, 0, 0, 1, 1, 32, 24},
      {"releases: the one at 1,1 and the lost one, where the new press was", nullptr, 6, 0, 0, 0, 1,
       2, 32, 24},
      {"no more releases", nullptr, 6, 0, 0, 0, 1, 0, 32, 24},
      {"release at 5,5",
       [](MouseDriver& m) {
         m.MoveToCell({.column0 = 5, .row0 = 5});
         m.Release(kLeft);
       },
       6, 0, 0, 0, 0, 1, 40, 40},
      {"a stray release counts nothing", [](MouseDriver& m) { m.Release(kLeft); }, 6, 0, 0, 0, 0, 0,
       40, 40},
      {"the right button counts apart",
       [](MouseDriver& m) {
         m.Press(kRight);
         m.Release(kRight);
       },
       5, 1, 0, 0, 0, 1, 40, 40},
      {"left presses untouched by the right", nullptr, 5, 0, 0, 0, 0, 0, 32, 24},
      {"no third button", nullptr, 5, 2, 0, 0, 0, 0, 0, 0},
      {"a reset clears the counts",
       [](MouseDriver& m) {
         m.Press(kLeft);
         m.Release(kLeft);
       },
       0, 0, 0, 0, 0xFFFF, 2, -1, -1},
      {"none after reset", nullptr, 6, 0, 0, 0, 0, 0, 0, 0},
  });
}

TEST(MouseDriver, RangesHoldThePointer) {
  RunCalls({
      {"horizontal range 80..160 (given high first)", nullptr, 7, 0, 160, 80, -1, -1, -1, -1},
      {"vertical range 16..40", nullptr, 8, 0, 16, 40, -1, -1, -1, -1},
      {"the middle was outside: held at the nearest edge", nullptr, 3, 0, 0, 0, -1, 0, 160, 40},
      {"held to the low edges", [](MouseDriver& m) { m.MoveToCell({.column0 = 0, .row0 = 0}); }, 3,
       0, 0, 0, -1, 0, 80, 16},
      {"set position too", nullptr, 4, 0, 600, 100, -1, -1, -1, -1},
      {"held to the high edges", nullptr, 3, 0, 0, 0, -1, 0, 160, 40},
      {"reset gives the whole screen", nullptr, 0, 0, 0, 0, 0xFFFF, -1, -1, -1},
      {"whole screen", [](MouseDriver& m) { m.MoveToCell({.column0 = 79, .row0 = 24}); }, 3, 0, 0,
       0, -1, 0, 632, 192},
  });
}

// Once function 11h has been called, function 3 returns the wheel steps since the last read in BH
// as a signed byte, with the buttons in BL. Two steps away are -2, so BH is 0xFE, and a million
// steps are cut to 0x7F. Function 5 with BX=0xFFFF returns the same counter as a whole word, -5
// being 0xFFFB. Either read sets it to zero.
TEST(MouseDriver, WheelExtension) {
  RunCalls({
      {"without the extension BH stays 0", [](MouseDriver& m) { m.Wheel(3); }, 3, 0, 0, 0, -1, 0,
       -1, -1},
      {"function 11h: the wheel is there", nullptr, 0x11, 0, 0, 0, 0x574D, -1, 1, -1},
      {"steps before 11h are forgotten", nullptr, 3, 0, 0, 0, -1, 0, -1, -1},
      {"three steps toward the user, left held",
       [](MouseDriver& m) {
         // Steps add up between reads: 1 and 2 make the 3 in BH, and the held left button makes
         // the 1 in BL, together 0x0301.
         m.Wheel(1);
         m.Wheel(2);
         m.Press(kLeft);
       },
       3, 0, 0, 0, -1, 0x0301, -1, -1},
      {"the count goes back to zero", nullptr, 3, 0, 0, 0, -1, 0x0001, -1, -1},
      {"two away", [](MouseDriver& m) { m.Wheel(-2); }, 3, 0, 0, 0, -1, 0xFE01, -1, -1},
      {"a flood is held to a byte", [](MouseDriver& m) { m.Wheel(1000000); }, 3, 0, 0, 0, -1,
       0x7F01, -1, -1},
      {"the wheel counter through function 5", [](MouseDriver& m) { m.Wheel(-5); }, 5, 0xFFFF, 0, 0,
       1, 0xFFFB, 0, 0},
      {"read once", nullptr, 5, 0xFFFF, 0, 0, 1, 0, 0, 0},
      {"reset ends the extension", [](MouseDriver& m) { m.Wheel(1); }, 0, 0, 0, 0, 0xFFFF, -1, -1,
       -1},
      {"no wheel in BH after reset", [](MouseDriver& m) { m.Wheel(1); }, 3, 0, 0, 0, -1, 0x0001, -1,
       -1},
  });
}

TEST(MouseDriver, CursorCounterAndTheDriversData) {
  TestWorld w;
  MouseDriver& mouse = w.pc.Mouse();
  EXPECT_FALSE(mouse.CursorShown());  // hidden after reset
  Int33(w, 1);
  EXPECT_TRUE(mouse.CursorShown());
  Int33(w, 1);  // never above shown
  Int33(w, 2);
  EXPECT_FALSE(mouse.CursorShown());
  Int33(w, 2);
  Int33(w, 1);
  EXPECT_FALSE(mouse.CursorShown());  // two hides need two shows
  Int33(w, 1);
  EXPECT_TRUE(mouse.CursorShown());
  // The driver is resident: its vector points into its segment, and its
  // position lives there, where a program that pokes it finds it.
  const auto& memory = w.pc.RawMemory();
  EXPECT_EQ(memory.Word(0x33 * 4 + 2), platform::machine::kMouseDriverSegment);
  mouse.MoveToCell({.column0 = 10, .row0 = 5});
  std::uint32_t base = platform::machine::Linear(platform::machine::kMouseDriverSegment, 0);
  EXPECT_EQ(memory.Word(base + 4), 80);
  EXPECT_EQ(memory.Word(base + 6), 40);
  w.pc.RawMemory().SetWord(base + 4, 16);
  EXPECT_EQ(Int33(w, 3).cx, 16);
}

TEST(MouseDriver, UnreadUntilTheProgramAsksForThePosition) {
  TestWorld w;
  MouseDriver& mouse = w.pc.Mouse();
  Int33(w, 3);
  EXPECT_FALSE(mouse.Unread());
  struct Feed {
    const char* what;
    std::function<void(MouseDriver&)> pointer;
    bool unread;
  };
  for (const Feed& feed : std::vector<Feed>{
           {"a move to another cell",
            [](MouseDriver& m) { m.MoveToCell({.column0 = 2, .row0 = 2}); }, true},
           {"a move within the same cell", [](MouseDriver& m) { m.MoveTo(17, 23); }, false},
           {"a press", [](MouseDriver& m) { m.Press(kLeft); }, true},
           {"a press of a held button (its release was lost)",
            [](MouseDriver& m) { m.Press(kLeft); }, true},
           {"a release", [](MouseDriver& m) { m.Release(kLeft); }, true},
           {"a stray release", [](MouseDriver& m) { m.Release(kRight); }, false},
           {"a wheel step", [](MouseDriver& m) { m.Wheel(-1); }, true},
       }) {
    feed.pointer(mouse);
    EXPECT_EQ(mouse.Unread(), feed.unread) << feed.what;
    Int33(w, 5, 0);  // press counts are no look at the position
    EXPECT_EQ(mouse.Unread(), feed.unread) << feed.what;
    Int33(w, 3);
    EXPECT_FALSE(mouse.Unread()) << feed.what;
  }
}

TEST(MouseDriver, AMachineWithoutAMouseHasNoDriver) {
  TestWorld w;
  // A fresh machine of its own, built without the driver.
  platform::display::HeadlessDisplay display;
  std::string drives = "C=" + w.folder.Path().string();
  platform::machine::Pc pc(
      display, {.drives = drives.c_str(), .hostCwd = w.folder.Path().string(), .mouse = false});
  EXPECT_EQ(pc.RawMemory().Word(0x33 * 4), 0);
  EXPECT_EQ(pc.RawMemory().Word(0x33 * 4 + 2), 0);
  for (std::uint16_t function : {0, 3, 5, 0x11}) {
    RegisterBlock r{
        .ax = function, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC, .ds = 0xFFFF, .es = 0xFFFF};
    pc.Mouse().MoveToCell({.column0 = 3, .row0 = 3});
    pc.Mouse().Press(kLeft);
    pc.Interrupt(0x33, r);
    EXPECT_EQ(r.ax, function) << function;  // AX=0 after function 0: no driver
    EXPECT_EQ(r.bx, 0x1234) << function;
    EXPECT_EQ(r.cx, 0x5678) << function;
    EXPECT_EQ(r.dx, 0x9ABC) << function;
  }
  EXPECT_FALSE(pc.Mouse().Unread());
}

// A program reads the position and then the press and release counts; input
// that came in between would show it a press the position had not (or a move
// before the press that made it). Only the look at the position lets input
// in, so the counts read after it belong to the same moment.
TEST(MouseDriver, OnlyTheLookAtThePositionLetsThePointerIn) {
  TestWorld w;
  w.display.AddMousePressAt(5, 5);  // row 5, column 5: driver units 32, 32
  // The program has looked long enough to be waiting: the next look lets the
  // press in.
  for (int look = 0; look < 64; ++look) w.pc.LetInputIn();
  RegisterBlock counts = Int33(w, 5, 0);
  EXPECT_EQ(counts.bx, 0) << "a count read let the press in";
  EXPECT_EQ(counts.ax, 0);
  RegisterBlock look = Int33(w, 3);
  EXPECT_EQ(look.bx, 1) << "the look let the press in";
  EXPECT_EQ(look.cx, 32);
  counts = Int33(w, 5, 0);
  EXPECT_EQ(counts.bx, 1);
  EXPECT_EQ(counts.cx, 32);
  EXPECT_EQ(counts.dx, 32);
}
