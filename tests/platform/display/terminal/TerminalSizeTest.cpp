// The real program on a pseudo-terminal: the size the terminal reports is the
// size the editor draws for, whatever LINES and COLUMNS say (they may be left
// from another size, as eval $(resize) leaves them), at the start and after a
// resize; and a terminal larger than ncurses can drive is told so.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ProgramOnPty;

constexpr const char* kMainScreenText = "F1 = Pomoc";
constexpr const char* kNotice = "ZNAKOPIS potřebuje aspoň 80×25.";

class TerminalSize : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\0'));
  }
  testing_support::PtySettings Settings(winsize size, const char* lines,
                                        const char* columns) const {
    return {
        .folder = folder.Path(),
        .environment = {{"ZNAKOPIS_DISPLAY", "terminal"}, {"LINES", lines}, {"COLUMNS", columns}},
        .size = size};
  }
  testing_support::TempFolder folder;
};

TEST_F(TerminalSize, StaleLinesAndColumnsDoNotHideAFittingTerminal) {
  ProgramOnPty terminal({"t"}, Settings({25, 80, 0, 0}, "10", "40"));
  ASSERT_TRUE(terminal.WaitForText(kMainScreenText)) << terminal.Output();
  ASSERT_TRUE(terminal.WaitUntilIdle());
  EXPECT_EQ(terminal.Output().find(kNotice), std::string::npos);
  // Grown, it draws everything again, still without the notice; shrunk, it
  // shows the notice with the terminal's size.
  std::size_t before = terminal.Output().size();
  terminal.Resize({30, 100, 0, 0});
  ASSERT_TRUE(terminal.WaitForText(kMainScreenText, before)) << terminal.Output().substr(before);
  EXPECT_EQ(terminal.Output().find(kNotice), std::string::npos);
  before = terminal.Output().size();
  terminal.Resize({20, 70, 0, 0});
  ASSERT_TRUE(terminal.WaitForText("Okno terminálu má jen 70×20 znaků.", before))
      << terminal.Output().substr(before);
  EXPECT_EQ(terminal.EndBy(SIGTERM), 1);
}

TEST_F(TerminalSize, StaleLinesAndColumnsDoNotHideATerminalTooSmall) {
  ProgramOnPty terminal({"t"}, Settings({24, 80, 0, 0}, "25", "80"));
  ASSERT_TRUE(terminal.WaitForText("Okno terminálu má jen 80×24 znaků.")) << terminal.Output();
  EXPECT_EQ(terminal.Output().find(kMainScreenText), std::string::npos);
  ASSERT_TRUE(terminal.Send("\x1b"));
  EXPECT_EQ(terminal.WaitForEnd(), 0);
}

// ncurses keeps each side in a short. (An empty LINES or COLUMNS is none.)
TEST_F(TerminalSize, ATerminalTooLargeForNcursesIsToldItsSize) {
  struct Case {
    winsize size;
    const char* cells;
    const char* lines;
    const char* columns;
  };
  for (const Case& c : {Case{{25, 65535, 0, 0}, "65535×25", "", ""},
                        Case{{25, 65535, 0, 0}, "65535×25", "25", "80"},
                        Case{{32768, 80, 0, 0}, "80×32768", "", ""}}) {
    SCOPED_TRACE(std::string(c.cells) + " LINES=" + c.lines + " COLUMNS=" + c.columns);
    testing_support::PtySettings settings = Settings(c.size, c.lines, c.columns);
    const testing_support::PtyRun run = testing_support::RunOnPty({"t"}, settings);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, std::string("znakopis: terminal: a terminal of ") + c.cells +
                              " cells is too large: ncurses drives 32767 columns and rows at "
                              "most\r\n");
  }
  EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "T.FON"), std::string(4096, '\0'));
}

}  // namespace
