// The real program in tmux, which keeps the mouse modes a program sets:
// reporting is on while the editor has the full screen, off on Ctrl+Z, on
// again after fg, off at the end and on SIGTERM, never on with
// ZNAKOPIS_MOUSE=off; and mouse reports typed at it never act as keys.
#include <gtest/gtest.h>
#include <signal.h>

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

// The modes tmux holds for the pane: standard (1000), button motion (1002),
// SGR (1006).
std::string Modes(const H& tmux) {
  return tmux.Format("#{mouse_standard_flag}#{mouse_button_flag}#{mouse_sgr_flag}");
}

bool ModesAre(const H& tmux, const std::string& modes) {
  return tmux.WaitFor([&](const Screen&) { return Modes(tmux) == modes; });
}

class MouseModes : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  }
};

constexpr const char* kOff = "000";
// tmux keeps one of 1000 and 1002: the later one.
constexpr const char* kOn = "011";

TEST_F(MouseModes, OnWhileTheEditorHasTheScreenOffWheneverItGivesItBack) {
  H tmux("xterm-256color");
  testing_support::WriteHostFile(tmux.Folder() / "MYS.FON", std::string(4096, '\0'));
  tmux.Type(H::Program() + " mys");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  ASSERT_TRUE(ModesAre(tmux, kOn));
  // Reports full of digits and letters: as keys, '1' and '0' would draw and
  // the letters would reach the editor.
  tmux.Bytes("\x1b[<35;10;10M\x1b[<32;61;11M\x1b[M#1!\x1b[<0;10");
  tmux.Bytes(";10;1x\x1b[<66;1;1M");
  tmux.Keys({"C-Right"});
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 72, 74) == "  1"; }));
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped"));
  EXPECT_TRUE(ModesAre(tmux, kOff));
  tmux.Type("fg");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  EXPECT_TRUE(ModesAre(tmux, kOn));
  int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return !MainScreen(s); }));
  EXPECT_TRUE(ModesAre(tmux, kOff));
  // SIGTERM stores the glyph under edit: no pixel was drawn.
  EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / "MYS.FON"), std::string(4096, '\0'));
  tmux.Type(H::Program() + " mys");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  ASSERT_TRUE(ModesAre(tmux, kOn));
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Chceš opravdu skončit ?"));
  tmux.Keys({"a"});
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return !MainScreen(s); }));
  EXPECT_TRUE(ModesAre(tmux, kOff));
}

TEST_F(MouseModes, OffAgainWhenTheEditorEndsWithAnErrorReport) {
  H tmux("xterm-256color");
  testing_support::WriteHostFile(tmux.Folder() / "MYS.FON", std::string(4096, '\0'));
  std::filesystem::create_directory(tmux.Folder() / "DIR.FON");
  tmux.Type(H::Program() + " mys; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  ASSERT_TRUE(ModesAre(tmux, kOn));
  // Nový on a name that is a folder: the run ends with its one line.
  tmux.Keys({"F10"});
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Keys({"n"});
  ASSERT_TRUE(tmux.WaitForText("Založení nového fontu:"));
  tmux.Literal("DIR");
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("EXIT=1"));
  EXPECT_NE(H::Dump(tmux.Capture()).find("DIR.FON: not a regular file"), std::string::npos)
      << H::Dump(tmux.Capture());
  EXPECT_TRUE(ModesAre(tmux, kOff));
}

TEST_F(MouseModes, NeverOnWithTheMouseTurnedOff) {
  H tmux("xterm-256color");
  testing_support::WriteHostFile(tmux.Folder() / "MYS.FON", std::string(4096, '\0'));
  tmux.Type("ZNAKOPIS_MOUSE=off " + H::Program() + " mys");
  ASSERT_TRUE(tmux.WaitFor(MainScreen));
  tmux.Keys({"C-Right"});
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 72, 74) == "  1"; }));
  EXPECT_EQ(Modes(tmux), kOff);
}

}  // namespace
}  // namespace terminal_e2e
