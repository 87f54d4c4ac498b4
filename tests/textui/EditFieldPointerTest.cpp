// EditField and the pointer: scripted clicks on a field with two click
// areas, each with the key the input ends with, the click it reports and
// the text it gives back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"
#include "textui/EditField.h"
#include "textui/Toolkit.h"

namespace {

using platform::display::HeadlessDisplay;
using Button = platform::machine::MouseButton;
namespace key = platform::keys::key;

// The page is made both active and visible before the field runs.
constexpr int kPage = 1;
// Serves as exit key of the field and as key of the first click area, so a click there must report
// just what the key would.
const std::string kEsc = platform::keys::kEscKey;

// A five-cell field on row 4 from column 10; clicks on columns 20..24 of
// row 4 end it as Esc would, clicks on row 6 end it with no key.
textui::EditFieldArgs Field() {
  // The field covers columns 10 to 14, and neither area overlaps it. With no options set, editing
  // starts in insert mode, which the case that types before clicking relies on.
  return {.row = 4,
          .column = 10,
          .width = 5,
          .text = "abc  ",
          .start = 1,
          .colours = "",
          .options = "",
          .exitKeys = kEsc,
          .mask = "",
          .picture = "",
          .clickAreas = {{.top = 4, .left = 20, .bottom = 4, .right = 24, .key = kEsc},
                         {.top = 6, .left = 1, .bottom = 6, .right = 80, .key = ""}}};
}

// The cell of a 1-based row and column.
platform::machine::ScreenCell At(int row, int column) {
  return platform::machine::ScreenCell::FromRow1Column1(row, column);
}

struct FieldPointerCase {
  const char* what;
  std::function<void(HeadlessDisplay&)> script;
  bool ends;  // false: the script runs out with the field still open
  std::string wantKey;
  std::optional<platform::machine::ScreenCell> wantClick;
  std::string wantText;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// a dump of the struct's bytes.
void PrintTo(const FieldPointerCase& c, std::ostream* os) {
  *os << c.what;
}

class EditFieldPointer : public ::testing::TestWithParam<FieldPointerCase> {};

TEST_P(EditFieldPointer, ClickAreasEndTheInput) {
  const FieldPointerCase& c = GetParam();
  testing_support::TestWorld world;
  world.pc.GetConsole().SelectPages(kPage, kPage);
  textui::Toolkit ui{world.pc, "untouched", ""};
  ui.exitClick =
      platform::machine::ScreenCell::FromRow1Column1(25, 80);  // left from an earlier input
  textui::EditFieldArgs field = Field();
  c.script(world.display);
  if (!c.ends) {
    EXPECT_THROW(textui::EditField(ui, field), platform::machine::ScriptEnded);
    EXPECT_EQ(ui.MenuExitKey, "untouched");
    EXPECT_FALSE(ui.exitClick.has_value());
    return;
  }
  EXPECT_EQ(textui::EditField(ui, field), c.wantText);
  EXPECT_EQ(ui.MenuExitKey, c.wantKey);
  ASSERT_EQ(ui.exitClick.has_value(), c.wantClick.has_value());
  if (c.wantClick) {
    EXPECT_EQ(ui.exitClick->Row1(), c.wantClick->Row1());
    EXPECT_EQ(ui.exitClick->Column1(), c.wantClick->Column1());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditFieldPointer,
    ::testing::Values(
        FieldPointerCase{"a click in an area ends with its key", [](auto& d) { d.AddClick(4, 22); },
                         true, kEsc, At(4, 22), "abc  "},
        FieldPointerCase{"an area without a key ends with none", [](auto& d) { d.AddClick(6, 3); },
                         true, "", At(6, 3), "abc  "},
        FieldPointerCase{"what was typed before the click is kept",
                         [](auto& d) {
                           d.AddKey(key::Char('x'));
                           d.AddClick(6, 3);
                         },
                         true, "", At(6, 3), "xabc "},
        FieldPointerCase{"a key still ends it as before", [](auto& d) { d.AddKey(key::kEnter); },
                         true, platform::keys::kEnterKey, std::nullopt, "abc  "},
        FieldPointerCase{"the right button does nothing",
                         [](auto& d) { d.AddClick(4, 22, Button::kRight); }, false, "",
                         std::nullopt, ""},
        FieldPointerCase{"a click on the field or beside the areas does nothing",
                         [](auto& d) {
                           d.AddClick(4, 11);
                           d.AddClick(4, 25);
                           d.AddClick(5, 22);
                         },
                         false, "", std::nullopt, ""},
        FieldPointerCase{"a drag into an area and a stray release do nothing",
                         [](auto& d) {
                           d.AddDrag({At(3, 22), At(4, 22)});
                           d.AddMouseRelease();
                         },
                         false, "", std::nullopt, ""}));

}  // namespace
