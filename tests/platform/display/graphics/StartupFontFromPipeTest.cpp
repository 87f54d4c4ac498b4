// The picture's start-up font from a FIFO (ZNAKOPIS_ROMFONT), with the real
// program on a pseudo-terminal that answers as kitty: a font the FIFO
// delivers is taken, and while the program still waits for one, a
// termination signal ends the run with the user's screen given back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WaitFor.h"

namespace {

using testing_support::ProgramOnPty;

constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
constexpr const char* kKittyImage = "\x1b_Ga=T";

class StartupFontFromPipe : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  }

  testing_support::PtySettings Settings() const {
    // 90x30 cells of 9x16: 810x480 pixels, room for the picture.
    return {.folder = folder.Path(),
            .environment = {{"ZNAKOPIS_GRAPHICS", "kitty"}, {"ZNAKOPIS_ROMFONT", fifo.string()}},
            .size = {30, 90, 810, 480},
            .answers = {{"\x1b[c", kKittyAnswers}}};
  }

  // The FIFO's writing end, opened once the program holds its reading end
  // (before that, opening it without waiting fails); -1 when it never does.
  int OpenWritingEnd() const {
    int fd = -1;
    testing_support::WaitFor([&] { return (fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
    return fd;
  }

  testing_support::TempFolder folder;
  const std::filesystem::path fifo = folder.Path() / "rom.fifo";
};

TEST_F(StartupFontFromPipe, AFontTheFifoDeliversShowsInThePicture) {
  ProgramOnPty terminal({"t"}, Settings());
  const int writer = OpenWritingEnd();
  ASSERT_GE(writer, 0) << "the program never opened the FIFO";
  const std::string font(4096, '\x18');
  EXPECT_EQ(write(writer, font.data(), font.size()), 4096);
  close(writer);
  EXPECT_TRUE(terminal.WaitForText(kKittyImage)) << terminal.Output();
  EXPECT_EQ(terminal.EndBy(SIGTERM), 1);
}

TEST_F(StartupFontFromPipe, ASignalEndsTheWaitForAFontThatDoesNotCome) {
  ProgramOnPty terminal({"t"}, Settings());
  const int writer = OpenWritingEnd();
  ASSERT_GE(writer, 0) << "the program never opened the FIFO";
  const std::size_t before = terminal.Output().size();
  EXPECT_EQ(terminal.EndBy(SIGTERM), 1);
  close(writer);
  EXPECT_NE(terminal.Output().find("\x1b[?1049l", before), std::string::npos)
      << "the user's screen did not come back";
}

}  // namespace
