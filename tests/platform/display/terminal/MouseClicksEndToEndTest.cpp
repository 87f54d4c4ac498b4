// The real program in tmux, clicked as a terminal reports clicks: the SGR
// reports of presses and releases typed into the pane as the terminal sends
// them. Each case acts on the main screen and ends with Esc and Ano; the
// stored font then holds exactly what the clicks drew.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

bool MainScreen(const Screen& s) {
  return H::Text(s, 12, 61, 74).starts_with("Ascii kód:") && H::Text(s, 25, 6, 6) == "╚";
}

// The SGR report of the left button at a cell (1-based), pressed or released.
std::string Left(int row, int column, bool press) {
  return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + (press ? "M" : "m");
}

// The cell of the editing grid's pixel (x, y).
int GridRow(int y) {
  return 9 + y;
}
int GridColumn(int x) {
  return 25 + 2 * x;
}

class MouseClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  }
};

TEST_F(MouseClicks, APressAfterALostReleaseStartsANewStroke) {
  H tmux("xterm-256color");
  testing_support::WriteHostFile(tmux.Folder() / "M.FON", std::string(4096, '\0'));
  tmux.Type(H::Program() + " m; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  // The release of the first press never came.
  tmux.Bytes(Left(GridRow(0), GridColumn(0), true) + Left(GridRow(15), GridColumn(7), true) +
             Left(GridRow(15), GridColumn(7), false));
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  ASSERT_TRUE(tmux.QuitWithAno());
  // Only the two pixels: glyph 0's rows 0 and 15, nothing else anywhere.
  std::string glyph(16, '\0');
  glyph[0] = static_cast<char>(0x80);
  glyph[15] = 0x01;
  const std::string font = testing_support::ReadHostFile(tmux.Folder() / "M.FON");
  ASSERT_EQ(font.size(), 4096u);
  EXPECT_EQ(font.substr(0, 16), glyph);
  EXPECT_EQ(font.find_first_not_of('\0', 16), std::string::npos);
}

TEST_F(MouseClicks, AClickOnTheStripShowsTheCodeInThePanelAtOnce) {
  H tmux("xterm-256color");
  testing_support::WriteHostFile(tmux.Folder() / "M.FON", std::string(4096, '\0'));
  tmux.Type(H::Program() + " m; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  // "Z" (5Ah) is on the strip's row 4, column 7 + 26; no key follows.
  tmux.Bytes(Left(4, 33, true) + Left(4, 33, false));
  EXPECT_TRUE(
      tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 61, 74) == "Ascii kód:  90"; }));
  ASSERT_TRUE(tmux.QuitWithAno());
}

}  // namespace
}  // namespace terminal_e2e
