// The real program in a pseudo-terminal, for what tmux keeps no record of:
// the cursor shape it sends follows the emulated cursor's scan lines (the
// new-font field: lines 8 to 8 in insert mode, 0 to 8 in overwrite mode) and
// the user's own shape is the last word at the end; the refusal tone rings
// the bell and the copy click does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/Needs.h"
#include "tests/support/ProgramOnPty.h"
#include "tests/support/TempFolder.h"

namespace terminal_e2e {
namespace {

using testing_support::ProgramOnPty;

// The program on a pseudo-terminal (80x25 unless told) with one argument.
testing_support::PtySettings OnTerminal(const std::filesystem::path& folder, const char* term,
                                        int rows = 25, int columns = 80) {
  return {.term = term,
          .folder = folder,
          .size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0}};
}

// Sends keys, reads to the end of the program and gives its exit status.
int SendAndWaitForEnd(ProgramOnPty& run, const std::string& keys) {
  return run.Send(keys) ? run.WaitForEnd() : -1;
}

struct ShapeCase {
  const char* term;
  const char* shapes;  // what a shape sequence of this terminal looks like
  const char* underline;
  const char* block;
  const char* userShape;
  friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.term; }
};

class CursorShapeOnTerminal : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapeOnTerminal, FollowsTheScanLinesAndGivesTheUserShapeBack) {
  ZNAKOPIS_NEEDS(std::filesystem::exists(ZNAKOPIS_BINARY), "the program is missing");
  const ShapeCase& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "CUR.FON", std::string(4096, '\0'));
  ProgramOnPty run({"cur"}, OnTerminal(folder.Path(), c.term));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc")) << run.Output();

  const std::regex shape(c.shapes);
  auto lastShape = [&](std::size_t from) {
    std::string tail = run.Output().substr(from);
    std::string last;
    for (auto it = std::sregex_iterator(tail.begin(), tail.end(), shape);
         it != std::sregex_iterator(); ++it) {
      last = it->str();
    }
    return last;
  };

  ASSERT_TRUE(run.SendAndWaitFor("\x1b[21~", "Kopie"));  // F10
  std::size_t field = run.Output().size();
  ASSERT_TRUE(run.SendAndWaitFor("n", "zadej n"));
  EXPECT_EQ(lastShape(field), c.underline) << "insert mode: lines 8 to 8";
  std::size_t overwrite = run.Output().size();
  ASSERT_TRUE(run.SendAndWaitFor("\x1b[2~", "\x1b"));  // Ins
  EXPECT_EQ(lastShape(overwrite), c.block) << "overwrite mode: lines 0 to 8";

  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "F10:"));  // leaves the field
  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
  std::size_t end = run.Output().size();
  EXPECT_EQ(SendAndWaitForEnd(run, "a"), 0);
  EXPECT_EQ(lastShape(end), c.userShape) << "the user's shape is the last one sent";
}

INSTANTIATE_TEST_SUITE_P(
    TerminalTypes, CursorShapeOnTerminal,
    ::testing::Values(
        // DECSCUSR: 3 blinking underline, 1 blinking block, 0 the terminal's own.
        ShapeCase{"xterm-256color", "\x1b\\[[0-9] q", "\x1b[3 q", "\x1b[1 q", "\x1b[0 q"},
        // No DECSCUSR: the normal cursor and the very visible one (a block).
        ShapeCase{"linux", "\x1b\\[\\?[0-9]+c", "\x1b[?0c", "\x1b[?8c", "\x1b[?0c"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
      std::string name = info.param.term;
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

TEST(TonesOnTerminal, TheRefusalRingsTheBellTheClickIsSilent) {
  ZNAKOPIS_NEEDS(std::filesystem::exists(ZNAKOPIS_BINARY), "the program is missing");
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "BELL.FON", std::string(4096, '\0'));
  ProgramOnPty run({"bell"}, OnTerminal(folder.Path(), "xterm-256color"));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
  EXPECT_TRUE(run.SendAndWaitFor("\x1b[1;5D", "\a")) << "Ctrl+Left at code 0 is refused";
  std::size_t copy = run.Output().size();
  // Ctrl+C copies the glyph with a 50 Hz click; the program has made it once
  // it waits for the next key.
  ASSERT_TRUE(run.Send("\x03"));
  ASSERT_TRUE(run.WaitUntilIdle());
  EXPECT_EQ(run.Output().find('\a', copy), std::string::npos);
  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
  EXPECT_EQ(SendAndWaitForEnd(run, "a"), 0);
}

// The grid's rows look alike to ncurses, which tells rows apart by their
// characters alone: the cursor's row is the one with its two blocks. A
// cursor stepping down one row makes two rows trade places, which ncurses
// took for rows that moved: it scrolled a region of the terminal and painted
// it again, some twenty times the cost of the two cells.
TEST(GridOnTerminal, ACursorSteppingDownScrollsNoRegion) {
  ZNAKOPIS_NEEDS(std::filesystem::exists(ZNAKOPIS_BINARY), "the program is missing");
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "ROWS.FON", std::string(4096, '\0'));
  ProgramOnPty run({"rows"}, OnTerminal(folder.Path(), "xterm-256color"));
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
  const std::size_t before = run.Output().size();
  for (int step = 0; step < 15; ++step) {
    ASSERT_TRUE(run.Send("\x1b[B"));  // Down
    ASSERT_TRUE(run.WaitUntilIdle());
  }
  const std::string steps = run.Output().substr(before);
  // A scroll region (CSI top ; bottom r), or a line scrolled in (ESC M, ESC D).
  EXPECT_FALSE(std::regex_search(steps, std::regex("\x1b\\[[0-9]+;[0-9]+r|\x1b"
                                                   "M|\x1b"
                                                   "D")));
  EXPECT_LT(steps.size(), 15u * 100u) << "bytes for 15 steps down";
  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
  EXPECT_EQ(SendAndWaitForEnd(run, "a"), 0);
}

// A click the terminal reports as the editor's screen comes up, before the
// editor first looks at the pointer, counts: the mouse driver is reset
// before the screen shows, not at that first look, which took the click
// with it.
TEST(MouseOnTerminal, AClickAsTheScreenComesUpCounts) {
  ZNAKOPIS_NEEDS(std::filesystem::exists(ZNAKOPIS_BINARY), "the program is missing");
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "EARLY.FON", std::string(4096, '\0'));
  ProgramOnPty run({"early"}, OnTerminal(folder.Path(), "xterm-256color"));
  ASSERT_TRUE(run.Started());
  // The grid's pixel (0,0) is the cell at row 9, column 25; the program
  // reads the report only once it reads the terminal.
  ASSERT_TRUE(run.Send("\x1b[<0;25;9M\x1b[<0;25;9m"));
  ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
  ASSERT_TRUE(run.WaitUntilIdle());
  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
  EXPECT_EQ(SendAndWaitForEnd(run, "a"), 0);
  const std::string font = testing_support::ReadHostFile(folder.Path() / "EARLY.FON");
  ASSERT_EQ(font.size(), 4096u);
  EXPECT_EQ(static_cast<unsigned char>(font[0]), 0x80) << "the click was lost";
}

TEST(SizeOnTerminal, ASmallTerminalIsAskedOnceToGrowAndGetsItsSizeBack) {
  ZNAKOPIS_NEEDS(std::filesystem::exists(ZNAKOPIS_BINARY), "the program is missing");
  const struct {
    const char* what;
    int rows, columns;
    const char* request;   // the one request the program sends
    bool grows;            // the terminal takes the size asked for
    const char* giveBack;  // sent at the end, or "" for nothing
  } cases[] = {
      {"80x24 that grows", 24, 80, "\x1b[8;25;80t", true, "\x1b[8;24;80t"},
      {"80x24 that cannot grow", 24, 80, "\x1b[8;25;80t", false, ""},
      {"wide but short: no side shrinks", 20, 120, "\x1b[8;25;120t", true, "\x1b[8;20;120t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder folder;
    testing_support::WriteHostFile(folder.Path() / "GROW.FON", std::string(4096, '\0'));
    ProgramOnPty run({"grow"}, OnTerminal(folder.Path(), "xterm-256color", c.rows, c.columns));
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.SendAndWaitFor("", "Esc = konec")) << run.Output();
    EXPECT_NE(run.Output().find(c.request), std::string::npos);
    std::size_t end;
    if (c.grows) {
      run.Resize({25, static_cast<unsigned short>(std::max(c.columns, 80)), 0, 0});
      ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
      ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
      end = run.Output().size();
      EXPECT_EQ(SendAndWaitForEnd(run, "a"), 0);
    } else {
      end = run.Output().size();
      EXPECT_EQ(SendAndWaitForEnd(run, "\x1b"), 0);
    }
    // Every size request sent, in order, and where the last one stands.
    const std::string& out = run.Output();
    const std::regex request("\x1b\\[8;[0-9]+;[0-9]+t");
    std::vector<std::string> sent;
    std::size_t last = 0;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), request);
         it != std::sregex_iterator(); ++it) {
      sent.push_back(it->str());
      last = static_cast<std::size_t>(it->position());
    }
    std::vector<std::string> expected = {c.request};
    if (*c.giveBack) expected.push_back(c.giveBack);
    EXPECT_EQ(sent, expected);
    if (*c.giveBack) {
      EXPECT_GE(last, end) << "the size goes back at the end";
    }
  }
}

}  // namespace
}  // namespace terminal_e2e
