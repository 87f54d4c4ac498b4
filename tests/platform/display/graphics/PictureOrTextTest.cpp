// The real program on a pseudo-terminal that answers like kitty: the picture
// where the terminal's pixels hold 720x400, text while they do not, chosen
// again on every resize; and the time the start-up questions cost.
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
  bool WaitFor(const std::string& text, std::size_t from, std::chrono::milliseconds limit = 5s) {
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

}  // namespace
