// The real program on a pseudo-terminal that answers like kitty or like a
// sixel terminal: the picture where the terminal's pixels hold 720x400, text
// while they do not, chosen again on every resize; and no image left behind
// when the program is ended.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ProgramOnPty;

// The program on a pseudo-terminal that answers the device attributes query
// (and, when told, the kitty graphics query) as soon as it is asked.
testing_support::PtySettings AnsweringTerminal(const std::filesystem::path& folder,
                                               const std::string& answers, winsize size) {
  return {.folder = folder, .size = size, .answers = {{"\x1b[c", answers}}};
}

constexpr const char* kKittyAnswers = "\x1b_Gi=31;OK\x1b\\\x1b[?62;c";
constexpr const char* kKittyImage = "\x1b_Ga=T";
constexpr const char* kKittyDelete = "\x1b_Ga=d";
constexpr const char* kMainScreenText = "F1 = Pomoc";

TEST(PictureOrText, FollowsWhetherThePixelsHoldThePicture) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  // 120x30 cells of 5x13: 600x390 pixels, too small for the picture.
  ProgramOnPty terminal({"t"},
                        AnsweringTerminal(folder.Path(), kKittyAnswers, {30, 120, 600, 390}));
  ASSERT_TRUE(terminal.WaitForText(kMainScreenText, 0)) << terminal.Output();
  EXPECT_EQ(terminal.Output().find(kKittyImage), std::string::npos);

  // 100x30 cells of 9x16: 900x480 pixels, the picture fits.
  std::size_t before = terminal.Output().size();
  terminal.Resize({30, 100, 900, 480});
  ASSERT_TRUE(terminal.WaitForText(kKittyImage, before)) << "no picture after growing";

  // Small again: the images go and text takes over.
  before = terminal.Output().size();
  terminal.Resize({30, 120, 600, 390});
  ASSERT_TRUE(terminal.WaitForText(kMainScreenText, before)) << "no text after shrinking";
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
  ProgramOnPty terminal({"t"}, AnsweringTerminal(folder.Path(), c.answers, {30, 90, 810, 480}));
  ASSERT_TRUE(terminal.WaitForText(c.image, 0)) << "no picture";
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
  ProgramOnPty terminal({"t"}, AnsweringTerminal(folder.Path(), c.answers, {30, 90, 810, 480}));
  ASSERT_TRUE(terminal.WaitForText(c.image, 0)) << "no picture";
  const std::size_t before = terminal.Output().size();
  ASSERT_TRUE(terminal.Send("\x1a"));
  ASSERT_TRUE(terminal.WaitForText("\x1b[?1049l", before)) << "the user's screen did not come back";
  ASSERT_TRUE(terminal.WaitForText("\x1b[?1049h", terminal.Output().find("\x1b[?1049l", before)))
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
  EXPECT_TRUE(terminal.WaitForText(c.image, back)) << "no picture after resuming";
}

INSTANTIATE_TEST_SUITE_P(Protocols, PictureAtTheEnd, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
