// The real program in tmux when the terminal changes its size and when it is
// asked to end from outside.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"
#include "tests/support/ProgramOnPty.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

bool MainScreenWhole(const Screen& s) {
  return H::Text(s, 1) == "F10:  Kopie     Otevři    Nový      Zaveď     Konec     Pomoc" &&
         H::Text(s, 2, 1, 6) == " F9: ╔" && H::Text(s, 9, 60, 74) == "Fontový soubor:" &&
         H::Text(s, 12, 61, 74) == "Ascii kód:   0" && H::Text(s, 25, 6, 6) == "╚" &&
         H::At(s, 9, 25).character == "█";
}

class TerminalEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  }
  void StartEditor(H& tmux, const std::string& name) {
    testing_support::WriteHostFile(tmux.Folder() / (name + ".FON"), std::string(4096, '\0'));
    tmux.Type(H::Program() + " " + name + "; echo EXIT=$?");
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
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
  EXPECT_EQ(H::Dump(tmux.Capture()).find("potřebuje"), std::string::npos);
  // Still the editor, still at code 0, and it takes keys again.
  tmux.Keys({"C-Right"});
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 72, 74) == "  1"; }));
  tmux.Resize(H::kWidth, H::kHeight);
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) {
    return H::Text(s, 12, 61, 74) == "Ascii kód:   1" && H::Text(s, 25, 6, 6) == "╚";
  }));
}

// LINES and COLUMNS left from another size (as eval $(resize) leaves them)
// give way to the size the pane reports, at the start and after a resize.
TEST_F(TerminalEvents, StaleLinesAndColumnsGiveWayToThePanesSize) {
  const struct {
    const char* what;
    int width, height;
    const char* stale;
  } cases[] = {
      {"smaller than the pane", 80, 25, "LINES=10 COLUMNS=40"},
      {"larger than the pane", 80, 24, "LINES=25 COLUMNS=80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tmux("xterm-256color", c.width, c.height);
    testing_support::WriteHostFile(tmux.Folder() / "STALE.FON", std::string(4096, '\0'));
    tmux.Type(std::string("export ") + c.stale + "; " + H::Program() + " stale; echo EXIT=$?");
    if (c.height < 25) {
      ASSERT_TRUE(tmux.WaitForText("Okno terminálu má jen 80×24 znaků."));
    } else {
      ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
    }
    tmux.Resize(H::kWidth, H::kHeight);
    ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
    tmux.Resize(70, 20);
    ASSERT_TRUE(tmux.WaitForText("Okno terminálu má jen 70×20 znaků."));
    tmux.Resize(H::kWidth, H::kHeight);
    ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
    tmux.Keys({"C-Right"});
    ASSERT_TRUE(tmux.WaitFor([](const Screen& s) {
      return H::Text(s, 12, 61, 74) == "Ascii kód:   1" && H::Text(s, 25, 6, 6) == "╚";
    }));
    ASSERT_TRUE(tmux.QuitWithAno());
  }
}

// tmux keeps its size whatever the program asks, as a terminal that cannot
// grow does: Esc on the notice is the way out, and it ends the run as a
// confirmed quit does.
TEST_F(TerminalEvents, EscOnTheTooSmallNoticeEndsTheRunStoringTheGlyphWithStatusZero) {
  const struct {
    const char* what;
    bool editFirst;  // start at full size, change a pixel, then shrink to 80x24
  } cases[] = {
      {"started at 80x24", false},
      {"shrunk to 80x24 with a change pending", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tmux("xterm-256color", c.editFirst ? H::kWidth : 80, c.editFirst ? H::kHeight : 24);
    tmux.Type("echo before");
    testing_support::WriteHostFile(tmux.Folder() / "SMALL.FON", std::string(4096, '\0'));
    tmux.Type(H::Program() + " small; echo EXIT=$?");
    if (c.editFirst) {
      ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
      tmux.Keys({"Space"});
      ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::At(s, 9, 25).background == 1; }));
      tmux.Resize(80, 24);
    }
    ASSERT_TRUE(tmux.WaitFor([](const Screen& s) {
      return H::Text(s, 1) == "Okno terminálu má jen 80×24 znaků." &&
             H::Text(s, 2) == "ZNAKOPIS potřebuje aspoň 80×25." &&
             H::Text(s, 3) == "Zvětšete okno, program počká." && H::Text(s, 4) == "Esc = konec";
    }));
    EXPECT_EQ(tmux.Format("#{window_width}x#{window_height}"), "80x24");
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
    Screen s = tmux.Capture();
    EXPECT_EQ(H::Text(s, 2), "before");
    EXPECT_TRUE(H::Text(s, 3).ends_with(" small; echo EXIT=$?"));
    EXPECT_EQ(H::Text(s, 4), "EXIT=0");
    std::string font = testing_support::ReadHostFile(tmux.Folder() / "SMALL.FON");
    ASSERT_EQ(font.size(), 4096u);
    EXPECT_EQ(static_cast<unsigned char>(font[0]), c.editFirst ? 0x80 : 0x00);
  }
}

// Job control with a real shell: Ctrl+Z (or SIGTSTP from outside) gives the
// terminal back and stops the editor, "fg" brings it back redrawn with the
// change under edit kept, and it ends normally afterwards. Started with
// SIGTSTP ignored, the editor does not stop.
TEST_F(TerminalEvents, CtrlZSuspendsTheEditorAndFgRedrawsIt) {
  const struct {
    const char* what;
    const char* start;  // the shell's words before the program
    bool fromOutside;   // SIGTSTP sent to the program instead of Ctrl+Z typed
    bool stops;
  } cases[] = {
      {"Ctrl+Z", "", false, true},
      {"SIGTSTP from outside", "", true, true},
      {"SIGTSTP ignored", "trap '' TSTP; ", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    H tmux("xterm-256color");
    testing_support::WriteHostFile(tmux.Folder() / "SUSP.FON", std::string(4096, '\0'));
    tmux.Type("echo before");
    tmux.Type(std::string(c.start) + H::Program() + " susp");
    ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    tmux.Keys({"Space"});  // glyph 0 changed, not stored yet
    ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::At(s, 9, 25).background == 1; }));
    if (c.fromOutside) {
      int pid = tmux.ProgramPid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, SIGTSTP), 0);
    } else {
      tmux.Keys({"C-z"});
    }
    if (!c.stops) {
      ASSERT_TRUE(tmux.WaitUntilKeysTaken());
      EXPECT_TRUE(MainScreenWhole(tmux.Capture()));
      EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
    } else {
      // The shell's screen as it was, the job reported stopped, the prompt.
      ASSERT_TRUE(tmux.WaitFor([](const Screen& s) {
        return H::Dump(s).find("Stopped") != std::string::npos && H::Text(s, 6) == "$";
      }));
      Screen s = tmux.Capture();
      EXPECT_EQ(H::Text(s, 1), "$ echo before");
      EXPECT_EQ(H::Text(s, 2), "before");
      EXPECT_TRUE(H::Text(s, 5).starts_with("[1]+  Stopped")) << H::Dump(s);
      EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
      EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
      EXPECT_EQ(std::string(4096, '\0'), testing_support::ReadHostFile(tmux.Folder() / "SUSP.FON"));
      tmux.Type("fg");
      ASSERT_TRUE(tmux.WaitFor(
          [](const Screen& s) { return MainScreenWhole(s) && H::At(s, 9, 25).background == 1; }));
      EXPECT_EQ(tmux.Format("#{alternate_on}"), "1");
      // Still the same editor, taking keys.
      tmux.Keys({"C-Right"});
      ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 12, 72, 74) == "  1"; }));
    }
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("Chceš opravdu skončit ?"));
    tmux.Keys({"a"});
    ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return !MainScreenWhole(s); }));
    tmux.Type("echo EXIT=$?");
    ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
    std::string font = testing_support::ReadHostFile(tmux.Folder() / "SUSP.FON");
    ASSERT_EQ(font.size(), 4096u);
    EXPECT_EQ(static_cast<unsigned char>(font[0]), 0x80);
  }
}

TEST_F(TerminalEvents, CursorIsShownWhereAndWhenTheProgramShowsIt) {
  H tmux("xterm-256color");
  StartEditor(tmux, "CURS");
  EXPECT_EQ(tmux.Format("#{cursor_flag}"), "0");  // the main screen hides it
  tmux.Keys({"F10"});
  ASSERT_TRUE(tmux.WaitUntilKeysTaken());
  tmux.Keys({"n"});  // the new-font field shows it in its first cell
  ASSERT_TRUE(tmux.WaitForText("Založení nového fontu:"));
  ASSERT_TRUE(tmux.WaitFor([&](const Screen&) {
    return tmux.Format("#{cursor_flag} #{cursor_x} #{cursor_y}") == "1 23 0";
  }));
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor([&](const Screen&) { return tmux.Format("#{cursor_flag}") == "0"; }));
}

// Started in a terminal too small for it, enlarged, used and left: the user's
// screen comes back as it was before the start, and nothing the editor drew
// reaches it or its history. (tmux carries the alternate screen's lines over
// when it gives the user's screen back at another size.)
struct GrownTerminalCase {
  const char* name;
  bool visitHelp;
};

class GrownTerminal : public TerminalEvents,
                      public ::testing::WithParamInterface<GrownTerminalCase> {};

TEST_P(GrownTerminal, LeavingGivesBackTheUsersScreenAsItWas) {
  H tmux("xterm-256color", 70, 20);
  tmux.Type("echo before");
  testing_support::WriteHostFile(tmux.Folder() / "GROW.FON", std::string(4096, '\0'));
  tmux.Type(H::Program() + " grow; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitForText("Okno terminálu má jen 70×20 znaků."));
  tmux.Resize(H::kWidth, H::kHeight);
  ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
  if (GetParam().visitHelp) {
    tmux.Keys({"F1"});
    ASSERT_TRUE(tmux.WaitForText("ZNAKOPIS 1.0 - editor"));
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor(MainScreenWhole));
  }
  ASSERT_TRUE(tmux.QuitWithAno());

  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 1), "$ echo before");
  EXPECT_EQ(H::Text(s, 2), "before");
  EXPECT_TRUE(H::Text(s, 3).starts_with("$ ") && H::Text(s, 3).ends_with(" grow; echo EXIT=$?"));
  EXPECT_EQ(H::Text(s, 4), "EXIT=0");
  EXPECT_EQ(H::Text(s, 5), "$");
  for (int row = 6; row <= H::kHeight; ++row) EXPECT_EQ(H::Text(s, row), "") << "row " << row;
  EXPECT_EQ(tmux.Format("#{history_size}"), "0");
}

INSTANTIATE_TEST_SUITE_P(Leaving, GrownTerminal,
                         ::testing::Values(GrownTerminalCase{"RightAway", false},
                                           GrownTerminalCase{"AfterTheHelp", true}),
                         [](const ::testing::TestParamInfo<GrownTerminalCase>& info) {
                           return std::string(info.param.name);
                         });

// A terminal that goes away without the hang-up signal (here it is blocked)
// must not leave the program spinning on a dead input: it ends as on SIGHUP,
// storing the glyph under edit.
TEST(VanishedTerminal, EndsTheProgramAsAHangUpWould) {
  ZNAKOPIS_NEEDS(H::Available(), "the program is missing");
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "GONE.FON", std::string(4096, '\0'));
  // The program with the hang-up signal blocked.
  testing_support::ProgramOnPty program(
      [] {
        sigset_t hangUp;
        sigemptyset(&hangUp);
        sigaddset(&hangUp, SIGHUP);
        sigprocmask(SIG_BLOCK, &hangUp, nullptr);
        execl(ZNAKOPIS_BINARY, ZNAKOPIS_BINARY, "gone", static_cast<char*>(nullptr));
        return 98;
      },
      {.folder = folder.Path()});
  // Wait for the main screen, type a pixel, read the program's answer to it,
  // then close the terminal.
  ASSERT_TRUE(program.WaitForText("F1 = Pomoc"));
  std::size_t before = program.Output().size();
  ASSERT_TRUE(program.Send(" "));
  ASSERT_TRUE(program.WaitForOutput([&](const std::string& out) { return out.size() > before; }))
      << "no answer to the key";
  ASSERT_TRUE(program.WaitUntilIdle());
  program.CloseTerminal();
  const int status = program.WaitForEnd();
  EXPECT_EQ(status, 1) << "the program still ran a minute after its terminal went, or failed";
  EXPECT_EQ(
      static_cast<unsigned char>(testing_support::ReadHostFile(folder.Path() / "GONE.FON")[0]),
      0x80);
}

struct SignalCase {
  const char* name;
  int number;
};

class TerminationSignal : public TerminalEvents,
                          public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminationSignal, StoresTheGlyphRestoresTheScreenAndEndsWithStatusOne) {
  H tmux("tmux-256color");
  tmux.Type("echo before");
  StartEditor(tmux, "SIGF");
  tmux.Keys({"Space"});  // glyph 0 is modified and not yet stored
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::At(s, 9, 25).background == 1; }));
  int pid = tmux.ProgramPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam().number), 0);
  ASSERT_TRUE(tmux.WaitForText("EXIT=1"));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");
  EXPECT_TRUE(H::Text(s, 3).ends_with(" SIGF; echo EXIT=$?"));
  EXPECT_EQ(H::Text(s, 4), "EXIT=1");
  std::string font = testing_support::ReadHostFile(tmux.Folder() / "SIGF.FON");
  ASSERT_EQ(font.size(), 4096u);
  EXPECT_EQ(static_cast<unsigned char>(font[0]), 0x80);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminationSignal,
    ::testing::Values(SignalCase{"SIGTERM", SIGTERM}, SignalCase{"SIGHUP", SIGHUP},
                      SignalCase{"SIGINT", SIGINT}, SignalCase{"SIGQUIT", SIGQUIT}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terminal_e2e
