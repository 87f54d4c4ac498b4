// The real program on a pseudo-terminal that answers like kitty or like a
// sixel terminal: the picture where the terminal's pixels hold 720x400, text
// while they do not, chosen again on every resize; and no image left behind
// when the program is ended.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;

// The program on a pseudo-terminal that answers the device attributes query
// (and, when told, the kitty graphics query) as soon as it is asked.
class AnsweringTerminal {
 public:
  AnsweringTerminal(const std::filesystem::path& folder, const std::string& answers, winsize size) {
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(99);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("ZNAKOPIS_DISPLAY");
      unsetenv("ZNAKOPIS_GRAPHICS");
      unsetenv("TMUX");
      unsetenv("STY");
      execl(ZNAKOPIS_BINARY, ZNAKOPIS_BINARY, "t", static_cast<char*>(nullptr));
      _exit(98);
    }
    answers_ = answers;
  }
  ~AnsweringTerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  AnsweringTerminal(const AnsweringTerminal&) = delete;
  AnsweringTerminal& operator=(const AnsweringTerminal&) = delete;

  // Reads until `text` has come after byte `from`, answering the questions.
  bool WaitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit = 60s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > end) return false;
      pollfd in{master_, POLLIN, 0};
      if (poll(&in, 1, 20) != 1) continue;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, static_cast<std::size_t>(n));
      if (!answered_ && output_.find("\x1b[c") != std::string::npos) {
        answered_ = true;
        if (write(master_, answers_.data(), answers_.size()) < 0) return false;
      }
    }
    return true;
  }
  void Resize(winsize size) { ioctl(master_, TIOCSWINSZ, &size); }
  bool Send(const std::string& keys) {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Sends the signal, reads to the end of the output and gives the exit
  // status.
  int EndBy(int signal) {
    kill(pid_, signal);
    for (;;) {
      pollfd in{master_, POLLIN, 0};
      if (poll(&in, 1, 60000) != 1) break;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    pid_t ended = waitpid(pid_, &status, 0);
    pid_ = -1;
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string answers_;
  bool answered_ = false;
  std::string output_;
};

constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
constexpr const char* kKittyImage = "\x1b_Ga=T";
constexpr const char* kKittyDelete = "\x1b_Ga=d";
constexpr const char* kMainScreenText = "F1 = Pomoc";

TEST(PictureOrText, FollowsWhetherThePixelsHoldThePicture) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  // 120x30 cells of 5x13: 600x390 pixels, too small for the picture.
  AnsweringTerminal terminal(folder.Path(), kKittyAnswers, {30, 120, 600, 390});
  ASSERT_TRUE(terminal.WaitFor(kMainScreenText, 0)) << terminal.Output();
  EXPECT_EQ(terminal.Output().find(kKittyImage), std::string::npos);

  // 100x30 cells of 9x16: 900x480 pixels, the picture fits.
  std::size_t before = terminal.Output().size();
  terminal.Resize({30, 100, 900, 480});
  ASSERT_TRUE(terminal.WaitFor(kKittyImage, before)) << "no picture after growing";

  // Small again: the images go and text takes over.
  before = terminal.Output().size();
  terminal.Resize({30, 120, 600, 390});
  ASSERT_TRUE(terminal.WaitFor(kMainScreenText, before)) << "no text after shrinking";
  EXPECT_NE(terminal.Output().find(kKittyDelete, before), std::string::npos);
}

struct EndCase {
  const char* name;
  const char* answers;
  const char* image;
  const char* removal;  // what takes the images away before the screen goes
};

const EndCase kEndCases[] = {
    {"Kitty", kKittyAnswers, kKittyImage, kKittyDelete},
    // Sixel images are text-screen pixels: emptying the screen removes them.
    {"Sixel", "\x1b[?62;4;22c", "\x1bPq", "\x1b[H\x1b[2J"},
};

class PictureAtTheEnd : public testing::TestWithParam<EndCase> {};

TEST_P(PictureAtTheEnd, ASignalEndsTheRunWithTheImagesGoneAndTheUserScreenBack) {
  const EndCase& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  // 90x30 cells of 9x16: 810x480 pixels.
  AnsweringTerminal terminal(folder.Path(), c.answers, {30, 90, 810, 480});
  ASSERT_TRUE(terminal.WaitFor(c.image, 0)) << "no picture";
  EXPECT_EQ(terminal.EndBy(SIGTERM), 1);
  const std::string& out = terminal.Output();
  std::size_t lastImage = out.rfind(c.image);
  std::size_t removal = out.find(c.removal, lastImage);
  ASSERT_NE(removal, std::string::npos) << "the images stay";
  // Then the cursor and the user's screen come back (cnorm, rmcup).
  EXPECT_NE(out.find("\x1b[?25h", removal), std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", removal), std::string::npos);
}

// Ctrl+Z gives the terminal back as the end does; here the program is alone
// in its session, where the stop signal is not delivered, so it takes the
// terminal again at once and draws the whole picture anew.
TEST_P(PictureAtTheEnd, SuspendingTakesTheImagesAwayAndResumingDrawsThemAgain) {
  const EndCase& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  AnsweringTerminal terminal(folder.Path(), c.answers, {30, 90, 810, 480});
  ASSERT_TRUE(terminal.WaitFor(c.image, 0)) << "no picture";
  const std::size_t before = terminal.Output().size();
  ASSERT_TRUE(terminal.Send("\x1a"));
  ASSERT_TRUE(terminal.WaitFor("\x1b[?1049l", before)) << "the user's screen did not come back";
  ASSERT_TRUE(terminal.WaitFor("\x1b[?1049h", terminal.Output().find("\x1b[?1049l", before)))
      << "the full screen did not come back";
  const std::string& out = terminal.Output();
  const std::size_t removal = out.find(c.removal, before);
  const std::size_t userScreen = out.find("\x1b[?1049l", before);
  ASSERT_NE(removal, std::string::npos) << "the images stay";
  ASSERT_NE(userScreen, std::string::npos) << "the user's screen did not come back";
  EXPECT_LT(removal, userScreen);
  const std::size_t back = out.find("\x1b[?1049h", userScreen);
  ASSERT_NE(back, std::string::npos);
  EXPECT_GT(out.find(c.image, userScreen), back) << "an image on the user's screen";
  EXPECT_TRUE(terminal.WaitFor(c.image, back)) << "no picture after resuming";
}

INSTANTIATE_TEST_SUITE_P(Protocols, PictureAtTheEnd, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
