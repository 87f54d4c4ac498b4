// ChoiceMenu and the pointer: scripted clicks, wheel steps and releases on a
// vertical list that scrolls and on a row of items, each with the item it
// ends with (or the item left highlighted) and the key it reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"
#include "textui/ChoiceMenu.h"
#include "textui/Toolkit.h"

namespace {

// The cell of a 1-based row and column, for a drag's path.
platform::machine::ScreenCell At(int row, int column) {
  return platform::machine::ScreenCell::FromRow1Column1(row, column);
}

using platform::display::HeadlessDisplay;
using Button = platform::machine::MouseButton;

constexpr int kPage = 1;
constexpr int kHighlightBackground = 0x30;  // a marked item keeps it too
const std::string kEsc = platform::keys::kEscKey;
const std::string kEnter = platform::keys::kEnterKey;

// Eleven items of width 5, 9 shown on rows 3 to 11, text from column 10:
// slots span columns 9 to 15, the arrow cells are column 16 of rows 3 and 11.
textui::ChoiceMenuArgs List(bool clickChooses) {
  // Each item is its own letter five times (AAAAA, BBBBB, up to KKKKK), so a single character read
  // from the screen tells which item a slot shows.
  std::string items;
  for (char c = 'A'; c < 'A' + 11; ++c) items += std::string(5, c);
  // While the list is unscrolled, item n stands on row n + 2. The third character of marks marks
  // item 3, on row 5, and the click area on row 20 lies well below the last slot on row 11.
  return {.firstRow = 3,
          .firstCol = 10,
          .itemCount = 11,
          .visibleCount = 9,
          .itemWidth = 5,
          .rowStep = 1,
          .colStep = 0,
          .items = items,
          .initialItem = 1,
          .colours = textui::kMenuOnBlack,
          .options = "c",
          .exitKeys = kEsc,
          .marks = "  x",
          .clickChooses = clickChooses,
          .clickAreas = {{.top = 20, .left = 30, .bottom = 20, .right = 40, .key = kEsc}}};
}

// One scripted run and its expected outcome. With ends true only wantChosen and wantKey are
// compared; with ends false only wantHighlightRow and wantFirstShown are, and the remaining fields
// are fillers.
struct PointerCase {
  const char* what;
  bool clickChooses;
  std::function<void(HeadlessDisplay&)> script;
  bool ends;             // false: the script runs out with the menu still open
  int wantChosen;        // when it ends
  std::string wantKey;   //   and the key it reports
  int wantHighlightRow;  // the row of the highlight (when it does not end)
  char wantFirstShown;   // the item shown in slot 0
};

class ChoiceMenuPointer : public ::testing::TestWithParam<PointerCase> {};

// The whole script is queued before the menu starts, as ChoiceMenu returns only once an item or an
// exit key ends it. A menu that is still open when the events run out leaves by the ScriptEnded
// exception, and the screen then shows the state the last event left.
TEST_P(ChoiceMenuPointer, ClicksWheelAndArrowCells) {
  const PointerCase& c = GetParam();
  testing_support::TestWorld world;
  world.pc.GetConsole().SelectPages(kPage, kPage);
  // A start value that no key equals, so that an open menu can be shown to have reported nothing.
  textui::Toolkit ui{world.pc, "untouched", ""};
  textui::ChoiceMenuArgs menu = List(c.clickChooses);
  c.script(world.display);
  if (c.ends) {
    textui::ChoiceMenu(ui, menu);
    EXPECT_EQ(menu.chosenItem, c.wantChosen);
    EXPECT_EQ(ui.MenuExitKey, c.wantKey);
    return;
  }
  EXPECT_THROW(textui::ChoiceMenu(ui, menu), platform::machine::ScriptEnded);
  EXPECT_EQ(ui.MenuExitKey, "untouched");
  // The upper four bits hold the background; masking off the foreground lets the check hold
  // whatever text colour the highlighted item has.
  EXPECT_EQ(world.Attr(kPage, c.wantHighlightRow, 10) & 0xF0, kHighlightBackground);
  // Row 3, column 10 is the first text cell of slot 0: 'A' means unscrolled, 'B' scrolled by one
  // item.
  EXPECT_EQ(world.Text(kPage, 3, 10, 10)[0], c.wantFirstShown);
}

// GoogleTest finds this by argument-dependent lookup and prints the description of a failing case
// instead of its raw bytes.
void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceMenuPointer,
    ::testing::Values(PointerCase{"a click highlights", false, [](auto& d) { d.AddClick(4, 12); },
                                  false, 0, "", 4, 'A'},
                      PointerCase{"a click on the lead cell counts", false,
                                  [](auto& d) { d.AddClick(6, 9); }, false, 0, "", 6, 'A'},
                      PointerCase{"a second click chooses as Enter", false,
                                  [](auto& d) {
                                    // The first click only moves the highlight to item 4 (row 6);
                                    // the second meets it already highlighted and therefore
                                    // chooses it.
                                    d.AddClick(6, 12);
                                    d.AddClick(6, 12);
                                  },
                                  true, 4, kEnter, 0, 'A'},
                      PointerCase{"a click on the highlighted item chooses", false,
                                  [](auto& d) { d.AddClick(3, 15); }, true, 1, kEnter, 0, 'A'},
                      PointerCase{"with clickChooses one click chooses", true,
                                  [](auto& d) { d.AddClick(8, 11); }, true, 6, kEnter, 0, 'A'},
                      PointerCase{"a marked item is refused as Enter refuses it", true,
                                  [](auto& d) { d.AddClick(5, 11); }, false, 0, "", 5, 'A'},
                      PointerCase{"the right button does nothing", true,
                                  [](auto& d) { d.AddClick(8, 11, Button::kRight); }, false, 0, "",
                                  3, 'A'},
                      PointerCase{"a click beside the slots does nothing", true,
                                  [](auto& d) { d.AddClick(8, 17); }, false, 0, "", 3, 'A'},
                      PointerCase{"a click in a click area ends with its key", false,
                                  [](auto& d) { d.AddClick(20, 35); }, true, 1, kEsc, 0, 'A'},
                      PointerCase{"a stray release and a drag do nothing", true,
                                  [](auto& d) {
                                    // Moving over item 6 must leave the highlight on row 3, the
                                    // release has no press before it, and the drag runs over rows
                                    // 12 and 13, below the last slot.
                                    d.AddMouseMove(8, 11);
                                    d.AddMouseRelease();
                                    d.AddDrag({At(12, 1), At(13, 2)});
                                  },
                                  false, 0, "", 3, 'A'},
                      PointerCase{"the wheel moves the highlight down and scrolls", false,
                                  [](auto& d) {
                                    // Puts the pointer over the list before the wheel turns.
                                    d.AddMouseMove(5, 12);
                                    // Nine steps lead from item 1 to item 10. Nine items fit, so
                                    // the list scrolls by one: B to J are shown and item 10 is on
                                    // row 11.
                                    d.AddWheel(9);
                                  },
                                  false, 0, "", 11, 'B'},
                      PointerCase{"the wheel stops at the first item", false,
                                  [](auto& d) {
                                    d.AddMouseMove(5, 12);
                                    // Negative steps go up; item 1 is highlighted already, so
                                    // neither the highlight nor the list may move.
                                    d.AddWheel(-3);
                                  },
                                  false, 0, "", 3, 'A'},
                      PointerCase{"the down arrow cell scrolls by one", false,
                                  [](auto& d) {
                                    // Highlights item 9 in the last slot, so that the next step
                                    // down has to scroll.
                                    d.AddClick(11, 12);
                                    // Column 16 is the arrow cell, beside the slots that end at
                                    // column 15. The step highlights item 10, which stays on row
                                    // 11 while B moves to the top.
                                    d.AddClick(11, 16);
                                  },
                                  false, 0, "", 11, 'B'},
                      PointerCase{"the up arrow cell scrolls back", false,
                                  [](auto& d) {
                                    d.AddClick(11, 12);
                                    d.AddClick(11, 16);
                                    // One step up goes from item 10 to item 9, which is still in
                                    // view: the highlight moves to row 10 and B remains the first
                                    // item shown.
                                    d.AddClick(3, 16);
                                  },
                                  false, 0, "", 10, 'B'}));

}  // namespace
