// The table of displays: which one the facts of the start choose, named or
// by the table's rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/choice/DisplayChoice.h"
#include "platform/display/graphics/GraphicsMode.h"

namespace platform::display {
namespace {

TEST(DisplayChoice, TheNamedDisplayElseTheFirstWhoseRuleHolds) {
  struct Case {
    const char* named;  // nullptr: ZNAKOPIS_DISPLAY unset
    bool inputIsTerminal;
    bool desktop;
    std::string_view chosen;
  };
  const Case cases[] = {
      {"window", true, false, "window"},
      {"terminal", false, true, "terminal"},
      // A menu entry or a file manager: no terminal, a desktop.
      {nullptr, false, true, "window"},
      {nullptr, true, true, "terminal"},
      {nullptr, false, false, "terminal"},
      // A name the table does not know is no choice.
      {"sdl", false, true, "window"},
      {"", true, true, "terminal"},
  };
  for (const Case& c : cases) {
    DisplayFacts facts;
    if (c.named) facts.named = c.named;
    facts.inputIsTerminal = c.inputIsTerminal;
    facts.desktop = c.desktop;
    EXPECT_EQ(ChosenDisplay(facts), c.chosen) << (c.named ? c.named : "(none)") << " terminal "
                                              << c.inputIsTerminal << " desktop " << c.desktop;
  }
}

// The facts that choose, and those the terminal's row makes its display
// with.
TEST(DisplayChoice, TheFactsComeFromTheEnvironment) {
  setenv("ZNAKOPIS_DISPLAY", "terminal", 1);
  setenv("DISPLAY", ":7", 1);
  setenv("ZNAKOPIS_GRAPHICS", "sixel", 1);
  DisplayFacts facts = DisplayFacts::Read();
  EXPECT_EQ(facts.named, "terminal");
  EXPECT_TRUE(facts.desktop);
  EXPECT_EQ(graphics::GraphicsSetting::FromEnvironment(false).forced,
            graphics::GraphicsMode::kSixel);
  unsetenv("ZNAKOPIS_DISPLAY");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("ZNAKOPIS_GRAPHICS");
  facts = DisplayFacts::Read();
  EXPECT_FALSE(facts.named);
  EXPECT_FALSE(facts.desktop);
  EXPECT_FALSE(graphics::GraphicsSetting::FromEnvironment(false).forced);
}

// The web page's display is a row of the web build's table alone: named
// to the program, it is no choice.
TEST(DisplayChoice, TheWebPagesDisplayIsNoneOfTheProgramsRows) {
  DisplayFacts facts;
  facts.named = "web";
  facts.inputIsTerminal = true;
  EXPECT_EQ(ChosenDisplay(facts), "terminal");
}

}  // namespace
}  // namespace platform::display
