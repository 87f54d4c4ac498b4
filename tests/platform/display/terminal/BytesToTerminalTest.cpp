// The real program in a pseudo-terminal, for what tmux keeps no record of:
// the cursor shape it sends follows the emulated cursor's scan lines (the
// new-font field: lines 8 to 8 in insert mode, 0 to 8 in overwrite mode) and
// the user's own shape is the last word at the end; the refusal tone rings
// the bell and the copy click does not.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <chrono>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/display/terminal/TmuxHarness.h"

namespace terminal_e2e {
namespace {

// The program on a pseudo-terminal (80x25 unless told), and everything it wrote.
class PtyRun {
 public:
  PtyRun(const std::filesystem::path& folder, const char* term, const char* argument, int rows = 25,
         int columns = 80) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(99);
      setenv("TERM", term, 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("ZNAKOPIS_DISPLAY");
      execl(TmuxHarness::Binary().c_str(), TmuxHarness::Binary().c_str(), argument,
            static_cast<char*>(nullptr));
      _exit(98);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  bool Started() const { return pid_ > 0; }
  // The terminal takes another size, as a terminal window does when asked
  // (the program gets SIGWINCH).
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  const std::string& Output() const { return output_; }

  // Sends keys, then reads until text has come after them (or the time is up).
  bool SendAndWaitFor(const std::string& keys, const std::string& text,
                      std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    std::size_t from = output_.size();
    if (!keys.empty() && write(master_, keys.data(), keys.size()) < 0) return false;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome()) return false;
    }
    // Whatever belongs to the same answer.
    while (ReadSome(50)) {
    }
    return true;
  }
  // Sends keys, reads to the end of the program and gives its exit status.
  int SendAndWaitForEnd(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) return -1;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline && ReadSome()) {
    }
    int status = 0;
    ended_ = waitpid(pid_, &status, 0) == pid_;
    return ended_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // False at the end of the output, or when nothing came within waitMs.
  bool ReadSome(int waitMs = 20) {
    pollfd in{master_, POLLIN, 0};
    if (poll(&in, 1, waitMs) != 1) return waitMs == 20;  // a short pause is no end
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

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
  if (!TmuxHarness::Available()) GTEST_SKIP() << "the program is missing";
  const ShapeCase& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "CUR.FON", std::string(4096, '\0'));
  PtyRun run(folder.Path(), c.term, "cur");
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
  EXPECT_EQ(run.SendAndWaitForEnd("a"), 0);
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
  if (!TmuxHarness::Available()) GTEST_SKIP() << "the program is missing";
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "BELL.FON", std::string(4096, '\0'));
  PtyRun run(folder.Path(), "xterm-256color", "bell");
  ASSERT_TRUE(run.Started());
  ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
  EXPECT_TRUE(run.SendAndWaitFor("\x1b[1;5D", "\a")) << "Ctrl+Left at code 0 is refused";
  std::size_t copy = run.Output().size();
  // Ctrl+C copies the glyph with a 50 Hz click.
  run.SendAndWaitFor("\x03", "\a", std::chrono::milliseconds(300));
  EXPECT_EQ(run.Output().find('\a', copy), std::string::npos);
  ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
  EXPECT_EQ(run.SendAndWaitForEnd("a"), 0);
}

TEST(SizeOnTerminal, ASmallTerminalIsAskedOnceToGrowAndGetsItsSizeBack) {
  if (!TmuxHarness::Available()) GTEST_SKIP() << "the program is missing";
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
    PtyRun run(folder.Path(), "xterm-256color", "grow", c.rows, c.columns);
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.SendAndWaitFor("", "Esc = konec")) << run.Output();
    EXPECT_NE(run.Output().find(c.request), std::string::npos);
    std::size_t end;
    if (c.grows) {
      run.Resize(25, std::max(c.columns, 80));
      ASSERT_TRUE(run.SendAndWaitFor("", "F1 = Pomoc"));
      ASSERT_TRUE(run.SendAndWaitFor("\x1b", "opravdu"));
      end = run.Output().size();
      EXPECT_EQ(run.SendAndWaitForEnd("a"), 0);
    } else {
      end = run.Output().size();
      EXPECT_EQ(run.SendAndWaitForEnd("\x1b"), 0);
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
