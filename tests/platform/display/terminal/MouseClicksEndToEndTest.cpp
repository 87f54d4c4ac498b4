// The real program in tmux, clicked as a terminal reports clicks: the SGR
// reports of presses and releases typed into the pane as the terminal sends
// them. Each case acts on the main screen and ends with Esc and Ano; the
// stored font then holds exactly what the clicks drew.
#include <gtest/gtest.h>

#include <filesystem>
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
  // The release of the first press never came: a while after it, a press
  // elsewhere and its release.
  tmux.Bytes(Left(GridRow(0), GridColumn(0), true));
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Bytes(Left(GridRow(15), GridColumn(7), true) + Left(GridRow(15), GridColumn(7), false));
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

TEST_F(MouseClicks, ADoubleClickChoosesOnce) {
  // The font M.FON in SUB; beside SUB the fonts A.FON to D.FON.
  H tmux("xterm-256color");
  std::filesystem::create_directory(tmux.Folder() / "SUB");
  for (const char* name : {"A.FON", "B.FON", "C.FON", "D.FON", "SUB/M.FON"})
    testing_support::WriteHostFile(tmux.Folder() / name, std::string(4096, '\0'));
  tmux.Type("cd SUB && " + H::Program() + " m; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  auto doubleClick = [&](int row, int column) {
    tmux.Bytes(Left(row, column, true) + Left(row, column, false) + Left(row, column, true) +
               Left(row, column, false));
  };
  // Otevři; the list starts on row 6 with the highlighted "..".
  tmux.Keys({"F10"});
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Keys({"o"});
  ASSERT_TRUE(tmux.WaitForText("Vyber font:"));
  doubleClick(6, 24);
  ASSERT_TRUE(tmux.WaitForText("d.fon"));
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  const std::string shown = H::Dump(tmux.Capture());
  EXPECT_NE(shown.find(" SUB "), std::string::npos) << "not one level up:\n" << shown;
  // "..", SUB, a.fon to d.fon: d.fon on row 11, a row of the editing grid.
  for (int down = 0; down < 5; ++down) tmux.Keys({"Down"});
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 11, 22, 27) == "►d.fon"; }));
  doubleClick(11, GridColumn(1));
  ASSERT_TRUE(tmux.WaitFor(
      [](const Screen& s) { return MainScreen(s) && H::Text(s, 10).ends_with("\\D.FON"); }));
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  // One pixel of its own, so that the file shows it was the one opened.
  tmux.Bytes(Left(GridRow(12), GridColumn(5), true) + Left(GridRow(12), GridColumn(5), false));
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  ASSERT_TRUE(tmux.QuitWithAno());
  std::string expected(4096, '\0');
  expected[12] = 0x04;
  EXPECT_TRUE(testing_support::ReadHostFile(tmux.Folder() / "D.FON") == expected)
      << "D.FON's glyph 0 is not the one pixel drawn";
  EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / "SUB" / "M.FON"),
            std::string(4096, '\0'));
}

}  // namespace
}  // namespace terminal_e2e
