// The real program in tmux when the terminal changes its size and when it is
// asked to end from outside.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "tests/terminal/TmuxHarness.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

// Samples the menu row, the frame and the character cell, so a half-drawn screen does not pass.
// The "Ascii kód:   0" field ties it to code 0 as well: after a step to another code it returns
// false.
bool MainScreenWhole(const Screen& s) {
  return H::Text(s, 1) == "F10:  Kopie     Otevři    Nový      Zaveď     Konec     Pomoc" &&
         H::Text(s, 2, 1, 6) == " F9: ╔" && H::Text(s, 9, 60, 74) == "Fontový soubor:" &&
         H::Text(s, 12, 61, 74) == "Ascii kód:   0" && H::Text(s, 25, 6, 6) == "╚" &&
         H::At(s, 9, 25).character == "█";
}

class TerminalEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!H::Available()) GTEST_SKIP() << "tmux or the program is missing";
  }
  void StartEditor(H& tmux, const std::string& name) {
    // All zero bytes, so a bit found set in the file later was put there by the editor.
    testing_support::WriteHostFile(tmux.Folder() / (name + ".FON"), std::string(4096, '\0'));
    tmux.Type(Quoted(H::Binary()) + " " + name + "; echo EXIT=$?");
    ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
  }
};

TEST_F(TerminalEvents, TooSmallShowsANoticeAndGrowingRedrawsEverything) {
  H tmux("xterm-256color");
  StartEditor(tmux, "SIZE");
  tmux.Resize(70, 20);
  ASSERT_TRUE(tmux.WaitForText("ZNAKOPIS potřebuje aspoň 80×25."));
  // A key typed on the notice does nothing to the hidden editor.
  tmux.Keys({"C-Right"});
  // The key must change nothing, so there is no screen state to wait for; the pause gives the
  // program time to read it while the notice is still up.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
  EXPECT_EQ(H::Dump(tmux.Capture()).find("potřebuje"), std::string::npos);
  // Still the editor, still at code 0, and it takes keys again.
  tmux.Keys({"C-Right"});
  // One step from code 0. Had the key typed on the notice counted, this would read 2.
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 72, 74) == "  1"; }));
  tmux.Resize(H::kWidth, H::kHeight);
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) {
    return H::Text(s, 12, 61, 74) == "Ascii kód:   1" && H::Text(s, 25, 6, 6) == "╚";
  }));
}

struct SignalCase {
  const char* name;
  int number;
};

class TerminationSignal : public TerminalEvents,
                          public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminationSignal, StoresTheGlyphRestoresTheScreenAndEndsWithStatusOne) {
  H tmux("tmux-256color");
  // Gives the shell screen known rows: this output on row 2, the editor's command on row 3, its
  // status on row 4.
  tmux.Type("echo before");
  StartEditor(tmux, "SIGF");
  tmux.Keys({"Space"});  // glyph 0 is modified and not yet stored
  // A signal sent before the change shows could end the program before it has read the key.
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::At(s, 9, 25).background == 1; }));
  int pid = tmux.ProgramPid();
  // kill() with 0 or a negative pid would address a group of processes instead of the editor.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam().number), 0);
  ASSERT_TRUE(tmux.WaitForText("EXIT=1"));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");
  EXPECT_TRUE(H::Text(s, 3).ends_with(" SIGF; echo EXIT=$?"));
  // The exact comparison rules out the shell's 128 + number, 143 for SIGTERM, that a process
  // killed by the signal itself would give.
  EXPECT_EQ(H::Text(s, 4), "EXIT=1");
  std::string font = testing_support::ReadHostFile(tmux.Folder() / "SIGF.FON");
  ASSERT_EQ(font.size(), 4096u);
  // Where char is signed, the byte 0x80 would compare as -128 without the cast.
  EXPECT_EQ(static_cast<unsigned char>(font[0]), 0x80);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGHUP", SIGHUP},
                                           SignalCase{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace terminal_e2e
