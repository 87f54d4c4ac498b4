// The full-screen terminal on a pseudo-terminal: what it sends for a cursor,
// for the cells of the two codes the console's Unicode map cannot reach, and
// when it gives the terminal back.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/UserScreenStream.h"
#include "platform/display/terminal/CursesScreen.h"
#include "platform/display/terminal/TerminfoString.h"
#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestNames.h"
#include "tests/support/WaitFor.h"

namespace platform::display::terminal {
namespace {

// Marks a point in the output, written straight to the terminal.
constexpr std::string_view kMark = "\x01MARK\x01";

// Runs body in a child whose standard input and output are a fresh 80x25
// pseudo-terminal of the given type; gives everything it wrote there.
std::string OutputOnPty(const char* term, const std::function<void()>& body) {
  testing_support::ProgramOnPty child(
      [&] {
        body();
        return 0;
      },
      {.term = term});
  EXPECT_EQ(child.WaitForEnd(), 0);
  return child.Output();
}

// The part of the output between the mark number `index` - 1 and `index`.
std::string Segment(const std::string& output, int index) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = output.find(kMark, start);
    if (start == std::string::npos) return {};
    start += kMark.size();
  }
  std::size_t end = output.find(kMark, start);
  return output.substr(start, end == std::string::npos ? end : end - start);
}

// The emulated cursor is shown even where the terminal has no very visible
// (block) cursor to show it with: the normal one stands in.
TEST(CursesScreen, ABlockCursorShowsWithoutAVeryVisibleCursor) {
  std::string output = OutputOnPty("vt220", [] {
    CursesScreen screen;
    ScreenImage image;
    image.cursorVisible = false;
    screen.Show(image);
    WriteAll(STDOUT_FILENO, kMark);
    image.cursorVisible = true;
    image.cursorShape = CursorShape::kBlock;
    image.cursorRow = 5;
    image.cursorColumn = 9;
    screen.Show(image);
    WriteAll(STDOUT_FILENO, kMark);
  });
  EXPECT_NE(Segment(output, 0).find("\x1b[?25l"), std::string::npos) << "hidden first";
  EXPECT_NE(Segment(output, 1).find("\x1b[?25h"), std::string::npos) << "then shown";
}

// Before the adapter's font is in the console, 15h is the section sign; once
// it is, every cell is written again through the direct-to-font range, so
// that none keeps the glyph the console gave it under the font before.
TEST(CursesScreen, EveryCellIsWrittenAgainInTheDirectRangeOnceTheFontIsLoaded) {
  std::string output = OutputOnPty("xterm-256color", [] {
    CursesScreen screen;
    ScreenImage image;
    for (std::size_t at = 0; at < image.cells.size(); at += 2) {
      image.cells[at] = ' ';
      image.cells[at + 1] = 0x07;
    }
    image.cells[ScreenImage::Index(1, 1)] = 0x15;
    image.cells[ScreenImage::Index(1, 2)] = 0x00;
    image.cells[ScreenImage::Index(1, 3)] = 0xF5;
    screen.Show(image);
    WriteAll(STDOUT_FILENO, kMark);
    screen.UseLoadedConsoleFont();
    screen.Show(image);
    WriteAll(STDOUT_FILENO, kMark);
  });
  const std::string before = Segment(output, 0);
  const std::string after = Segment(output, 1);
  auto count = [](const std::string& text, std::string_view what) {
    int found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++found;
    return found;
  };
  EXPECT_EQ(count(before, "§"), 2);  // 15h and F5h; 00h is a blank
  EXPECT_EQ(before.find("\xEF\x80"), std::string::npos);
  EXPECT_NE(after.find("\xEF\x80\x95\xEF\x80\x80\xEF\x83\xB5"), std::string::npos)
      << "U+F015, U+F000, U+F0F5";
  EXPECT_EQ(after.find("§"), std::string::npos);
  EXPECT_NE(after.find("\xEF\x80\xA0"), std::string::npos) << "the blanks again, as U+F020";
}

// A terminal that sends without a pause cannot make one read of the keyboard
// grow without bound: a read takes at most its share, and the next one goes
// on where it stopped, a mouse report cut in two included.
TEST(CursesScreen, AFloodOfInputIsReadInBoundedPartsAndNothingIsLost) {
  const std::string flood = std::string(1020, 'a') + "\x1b[<0;5;5M" + std::string(1020, 'b');
  testing_support::ProgramOnPty child(
      [&] {
        CursesScreen screen;
        WriteAll(STDOUT_FILENO, kMark);
        // Everything sent is waiting before the first read.
        testing_support::WaitFor([&] {
          int waiting = 0;
          return ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 &&
                 waiting >= static_cast<int>(flood.size());
        });
        int reads = 0, most = 0, a = 0, b = 0, reports = 0, other = 0;
        std::string at;
        for (std::vector<TerminalInput> input; !(input = screen.Keyboard().Read(0)).empty();) {
          ++reads;
          most = std::max(most, static_cast<int>(input.size()));
          for (const TerminalInput& in : input) {
            if (in.kind == TerminalInput::Kind::kKey && in.key.character == 'a') {
              ++a;
            } else if (in.kind == TerminalInput::Kind::kKey && in.key.character == 'b') {
              ++b;
            } else if (in.kind == TerminalInput::Kind::kPointer &&
                       in.pointer.action == PointerReport::Action::kPress) {
              ++reports;
              at = std::to_string(in.pointer.x) + "," + std::to_string(in.pointer.y);
            } else {
              ++other;
            }
          }
        }
        WriteAll(STDOUT_FILENO, "a=" + std::to_string(a) + " b=" + std::to_string(b) +
                                    " reports=" + std::to_string(reports) + " at=" + at +
                                    " other=" + std::to_string(other) + " reads=" +
                                    std::to_string(reads) + " most=" + std::to_string(most) + "\n");
        return 0;
      },
      {.term = "xterm-256color"});
  ASSERT_TRUE(child.WaitForText(std::string(kMark)));
  ASSERT_TRUE(child.Send(flood));
  ASSERT_EQ(child.WaitForEnd(), 0);
  const std::string summary = Segment(child.Output(), 1);
  EXPECT_NE(summary.find("a=1020 b=1020 reports=1 at=4,4 other=0 "), std::string::npos) << summary;
  int reads = 0, most = 0;
  ASSERT_EQ(std::sscanf(summary.substr(summary.find("reads=")).c_str(), "reads=%d most=%d", &reads,
                        &most),
            2)
      << summary;
  EXPECT_LE(most, CursesKeyboard::kMostPerRead);
  EXPECT_GE(reads, 2);
}

// Leaving clears the alternate screen in the terminal's own colours before
// giving it up, so that a terminal carrying its lines over into the user's
// screen (tmux after a size change) has nothing of the editor's to carry.
// Without an alternate screen the editor's last image stays.
struct LeaveCase {
  const char* term;
  const char* cleared;   // what clears the screen in default colours, or nothing
  const char* giveBack;  // the terminal's rmcup, or nothing
};

class LeavingTheTerminal : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingTheTerminal, EmptiesTheAlternateScreenBeforeGivingItUp) {
  std::string output = OutputOnPty(GetParam().term, [] {
    CursesScreen screen;
    ScreenImage image;
    for (std::size_t at = 0; at < image.cells.size(); at += 2) {
      image.cells[at] = 'X';
      image.cells[at + 1] = 0x1E;
    }
    screen.Show(image);
    WriteAll(STDOUT_FILENO, kMark);
    screen.Leave();
  });
  const std::string leaving = Segment(output, 1);
  if (*GetParam().cleared == '\0') {
    EXPECT_EQ(leaving.find("\x1b[H\x1b[J"), std::string::npos) << "the image stays";
    return;
  }
  std::size_t cleared = leaving.find(GetParam().cleared);
  ASSERT_NE(cleared, std::string::npos);
  EXPECT_LT(cleared, leaving.find(GetParam().giveBack)) << "cleared before it is given up";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, LeavingTheTerminal,
    ::testing::Values(LeaveCase{"xterm-256color", "\x1b[39;49m\x1b[H\x1b[2J", "\x1b[?1049l"},
                      LeaveCase{"rxvt-basic", "\x1b[0m\x0f\x1b[H\x1b[2J", "\x1b[?47l"},
                      LeaveCase{"linux", "", ""}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) {
      return testing_support::TestNameOf(info.param.term);
    });

TEST(TerminfoString, DropsPaddingAndKeepsEverythingElse) {
  EXPECT_EQ(WithoutPadding("\x1b[H\x1b[J$<50>"), "\x1b[H\x1b[J");
  EXPECT_EQ(WithoutPadding("\x1b[m\x0f$<2>"), "\x1b[m\x0f");
  EXPECT_EQ(WithoutPadding("$<1.5*/>\x1b[1;1H$<5/>"), "\x1b[1;1H");
  // Not padding: a dollar sign without the mark, a mark without a delay.
  EXPECT_EQ(WithoutPadding("$5$<x>$<>"), "$5$<x>$<>");
}

// A piece of input held for its rest (a lone Esc while the terminal's
// answers are awaited) is settled once its gap has passed, however long the
// read was allowed to wait: a program waiting for a key gets the Esc then,
// not at the end of its wait.
TEST(CursesScreen, AHeldPieceIsSettledWhenItsGapHasPassedNotAtTheEndOfTheWait) {
  constexpr int kLongWaitMs = 10 * 60 * 1000;  // far beyond any ceiling of the tests
  testing_support::ProgramOnPty child(
      [&] {
        CursesScreen screen;
        CursesKeyboard& keyboard = screen.Keyboard();
        keyboard.AwaitAnswers({}, std::chrono::steady_clock::now() + std::chrono::hours(1));
        WriteAll(STDOUT_FILENO, kMark);
        const auto started = std::chrono::steady_clock::now();
        std::vector<TerminalInput> input;
        while (input.empty() &&
               std::chrono::steady_clock::now() - started < testing_support::kPatience)
          input = keyboard.Read(kLongWaitMs);
        bool esc = input.size() == 1 && input[0].kind == TerminalInput::Kind::kKey &&
                   input[0].key.character == keys::character::kEsc;
        WriteAll(STDOUT_FILENO, esc ? "settled: Esc;" : "settled: other;");
        return 0;
      },
      {.term = "xterm-256color"});
  ASSERT_TRUE(child.WaitForText(std::string(kMark)));
  ASSERT_TRUE(child.Send("\x1b"));
  ASSERT_TRUE(child.WaitForText("settled: ")) << "the read still waits";
  EXPECT_EQ(child.WaitForEnd(), 0);
  EXPECT_NE(Segment(child.Output(), 1).find("settled: Esc;"), std::string::npos)
      << Segment(child.Output(), 1);
}

}  // namespace
}  // namespace platform::display::terminal
