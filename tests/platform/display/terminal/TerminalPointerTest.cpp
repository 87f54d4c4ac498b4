// The terminal's mouse modes and the mapping of its reports onto the
// emulated screen, in text and over the picture, in cells and in pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/terminal/PictureScreen.h"
#include "platform/display/terminal/TerminalPointer.h"

namespace platform::display::terminal {
namespace {

using Action = PointerReport::Action;
using Kind = PointerAction;

// Flattens the events into one string so that a case can state its whole expected outcome. Each
// event ends in ";", so two events from one report stay distinguishable and no events give "". The
// kinds array is indexed by the enum's value, so its order must match PointerAction's. A button
// other than the left one is written as "right".
std::string Describe(const std::vector<PointerEvent>& events) {
  std::string text;
  for (const PointerEvent& e : events) {
    const char* kinds[] = {"move", "press", "release", "wheel"};
    text += std::string(kinds[static_cast<int>(e.action)]) + " " + std::to_string(e.cell.column0) +
            "," + std::to_string(e.cell.row0);
    if (e.action == Kind::kPress || e.action == Kind::kRelease) {
      text += e.button == machine::MouseButton::kLeft ? " left" : " right";
    }
    if (e.action == Kind::kWheel) text += " " + std::to_string(e.steps);
    text += ";";
  }
  return text;
}

// Coordinates count from 0 here, one less than what a terminal counting from 1 sends. A position
// sent as 0 therefore arrives as -1.
PointerReport At(Action action, int button, int x, int y, int steps = 0) {
  return {.action = action, .button = button, .steps = steps, .x = x, .y = y};
}

TEST(TerminalPointer, ModesOnAndOffAndThePixelQuestion) {
  TerminalPointer off(false);
  EXPECT_EQ(off.StartBytes(true), "");
  EXPECT_EQ(off.StopBytes(), "");
  EXPECT_TRUE(off.EventsFor(At(Action::kPress, 0, 1, 1), nullptr, 80, 25, 0, 0).empty());

  TerminalPointer text(true);
  // Stopping must undo the modes in reverse order, and a second stop sends nothing because the
  // first one has already cleared them.
  EXPECT_EQ(text.StartBytes(false), "\x1b[?1000h\x1b[?1002h\x1b[?1006h");
  EXPECT_EQ(text.StopBytes(), "\x1b[?1006l\x1b[?1002l\x1b[?1000l");
  EXPECT_EQ(text.StopBytes(), "");  // once

  TerminalPointer picture(true);
  // With a picture on the screen the start also asks, with the $p query, whether the terminal
  // knows mode 1016, pixel reports. The mode is not switched on until an answer arrives.
  EXPECT_EQ(picture.StartBytes(true), "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1016$p");
  EXPECT_EQ(picture.ModeAnswer(1004, 1), "");  // another mode
  // Answer 2 means the mode is known but off, so the pointer switches it on and asks again. Only
  // answer 1, mode on, settles that reports are pixels.
  EXPECT_EQ(picture.ModeAnswer(1016, 2), "\x1b[?1016h\x1b[?1016$p");
  // Until the switch is confirmed a report may be cells or pixels: none counts.
  EXPECT_TRUE(picture.EventsFor(At(Action::kPress, 0, 1, 1), nullptr, 80, 25, 9, 16).empty());
  EXPECT_EQ(picture.ModeAnswer(1016, 1), "");
  // The report now counts as pixels and is divided by the 9x16 cell: 95 / 9 gives column 10 and 40
  // / 16 gives row 2.
  EXPECT_EQ(Describe(picture.EventsFor(At(Action::kPress, 0, 95, 40), nullptr, 80, 25, 9, 16)),
            "press 10,2 left;");
  EXPECT_EQ(picture.StopBytes(), "\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l");

  TerminalPointer unknown(true);
  unknown.StartBytes(true);
  EXPECT_EQ(unknown.ModeAnswer(1016, 0), "");  // no pixels: cells stay
  // Answer 0 means the mode is unknown, which also ends the waiting. The report stays in cells, so
  // 3,4 is cell 3,4; read as pixels it would have been cell 0,0.
  EXPECT_EQ(Describe(unknown.EventsFor(At(Action::kPress, 0, 3, 4), nullptr, 80, 25, 9, 16)),
            "press 3,4 left;");
}

// No pixel question is asked in text mode, so reports count at once without any ModeAnswer.
TEST(TerminalPointer, ReportsInTextMode) {
  TerminalPointer pointer(true);
  pointer.StartBytes(false);
  struct Case {
    const char* what;
    PointerReport report;
    const char* expected;
  };
  // Buttons are 0 left, 1 middle and 2 right. Presses and wheel steps outside 80x25 are dropped,
  // while moves and releases are pulled to the nearest edge cell, so that a button pressed inside
  // can still be released outside. For example 100,40 becomes 79,24.
  const Case cases[] = {
      {"left press", At(Action::kPress, 0, 9, 4), "press 9,4 left;"},
      {"right release", At(Action::kRelease, 2, 79, 24), "release 79,24 right;"},
      {"the middle button is none of the driver's", At(Action::kPress, 1, 9, 4), ""},
      {"a drag", At(Action::kMove, 0, 20, 3), "move 20,3;"},
      {"a wheel step", At(Action::kWheel, kNoButton, 5, 5, -1), "wheel 5,5 -1;"},
      {"a press beyond 80x25", At(Action::kPress, 0, 85, 4), ""},
      {"a wheel step beyond", At(Action::kWheel, kNoButton, 5, 30, 1), ""},
      {"a drag beyond stops at the edge", At(Action::kMove, 0, 100, 40), "move 79,24;"},
      {"a release beyond still releases", At(Action::kRelease, 0, 100, 2), "release 79,2 left;"},
      {"a legacy release releases both", At(Action::kRelease, kNoButton, 1, 1),
       "release 1,1 left;release 1,1 right;"},
      {"a press sent at column 0 is off the screen", At(Action::kPress, 0, -1, 4), ""},
  };
  for (const Case& c : cases) {
    // The terminal has 100x40 cells, more than the emulated 80x25, so 85,4 lies within the
    // terminal but off the screen.
    EXPECT_EQ(Describe(pointer.EventsFor(c.report, nullptr, 100, 40, 0, 0)), c.expected) << c.what;
  }
}

TEST(TerminalPointer, ReportsOverThePicture) {
  // A terminal of 200x60 cells of 10x20 pixels: 2000x1200 pixels, the
  // picture at scale 2 (1440x800) with its corner at (280, 200).
  PictureScreen picture(graphics::Protocol::kKitty, {.width = 10, .height = 20}, {});
  // Answer 0 settles this pointer on cells, although the picture is shown and the cell size is
  // known.
  TerminalPointer cells(true);
  cells.StartBytes(true);
  cells.ModeAnswer(1016, 0);
  TerminalPointer pixels(true);
  pixels.StartBytes(true);
  pixels.ModeAnswer(1016, 2);
  pixels.ModeAnswer(1016, 1);
  // kitty counts pixels from 0: its pixel 280 comes as 280, the report's 279.
  TerminalPointer kitty(true);
  // The second argument is the number this terminal gives its first pixel. The pointer needs it to
  // add back the 1 that was taken off when the report was read.
  kitty.StartBytes(true, FirstPixelOfReports({.kittyGraphics = true, .deviceAttributes = true}));
  kitty.ModeAnswer(1016, 2);
  kitty.ModeAnswer(1016, 1);
  struct Case {
    const char* what;
    const TerminalPointer& pointer;
    PointerReport report;
    const char* expected;
  };
  // At scale 2 an emulated cell covers 1440 / 80 = 18 by 800 / 25 = 32 pixels, so pixel 280 + 18 *
  // 40, 200 + 32 * 12 is cell 40,12. Cell reports are judged by the middle of the terminal cell:
  // column 27 has its middle at 275, left of the picture, and column 172 at 1725, past its last
  // pixel 1719.
  const Case cases[] = {
      {"pixel: the picture's corner", pixels, At(Action::kPress, 0, 280, 200), "press 0,0 left;"},
      {"pixel: the last one", pixels, At(Action::kPress, 0, 280 + 1439, 200 + 799),
       "press 79,24 left;"},
      {"pixel: a cell in the middle", pixels, At(Action::kPress, 2, 280 + 18 * 40, 200 + 32 * 12),
       "press 40,12 right;"},
      {"pixel: the margin left", pixels, At(Action::kPress, 0, 279, 300), ""},
      {"pixel: the margin below", pixels, At(Action::kWheel, kNoButton, 500, 1000, 1), ""},
      {"pixel: a drag into the margin", pixels, At(Action::kMove, 0, 2, 2), "move 0,0;"},
      {"kitty: the picture's corner", kitty, At(Action::kPress, 0, 279, 199), "press 0,0 left;"},
      {"kitty: the margin left", kitty, At(Action::kPress, 0, 278, 300), ""},
      {"kitty: the margin above", kitty, At(Action::kPress, 0, 300, 198), ""},
      {"kitty: the last pixel", kitty, At(Action::kPress, 0, 280 + 1439 - 1, 200 + 799 - 1),
       "press 79,24 left;"},
      {"kitty: the margin right", kitty, At(Action::kWheel, kNoButton, 280 + 1440 - 1, 300, 1), ""},
      {"kitty: the margin below", kitty, At(Action::kWheel, kNoButton, 300, 200 + 800 - 1, 1), ""},
      {"kitty: its pixel 0 (sent as 0)", kitty, At(Action::kMove, 0, -1, -1), "move 0,0;"},
      // Cell 28 spans pixels 280..289: its middle, 285, is the picture's first column.
      {"cell: the picture's corner", cells, At(Action::kPress, 0, 28, 10), "press 0,0 left;"},
      {"cell: the margin", cells, At(Action::kPress, 0, 27, 10), ""},
      {"cell: the last", cells, At(Action::kPress, 0, 171, 49), "press 79,24 left;"},
      {"cell: beyond", cells, At(Action::kPress, 0, 172, 49), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(c.pointer.EventsFor(c.report, &picture, 200, 60, 10, 20)), c.expected)
        << c.what;
  }
}

TEST(TerminalPointer, KittysGraphicsAnswerMarksPixelsCountedFromZero) {
  // The graphics answer decides, not the device attributes: the next case has those too and still
  // counts from 1, as does a terminal that answered nothing.
  EXPECT_EQ(FirstPixelOfReports({.kittyGraphics = true, .deviceAttributes = true}), 0);
  EXPECT_EQ(FirstPixelOfReports({.deviceAttributes = true, .sixel = true}), 1);  // xterm
  EXPECT_EQ(FirstPixelOfReports({}), 1);
}

}  // namespace
}  // namespace platform::display::terminal
