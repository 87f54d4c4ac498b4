// The real program on a pseudo-terminal that answers like kitty or like a
// sixel terminal: the picture where the terminal's pixels hold 720x400, text
// while they do not, chosen again on every resize; and no image left behind
// when the program is ended. Over a slow line the answers come late, or in
// pieces: the picture still comes, and no answer byte is typed into the
// editor.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using testing_support::ProgramOnPty;
using testing_support::PtyAnswer;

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
constexpr const char* kSixelAnswers = "\x1b[?2;0;1000;1000S\x1b[?62;4;22c";
constexpr const char* kSixelImage = "\x1bP";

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

struct LateCase {
  const char* name;
  PtyAnswer answer;
  const char* image;
};

const LateCase kLateCases[] = {
    {"KittyAfter300ms", {"\x1b[c", kKittyAnswers, 300ms}, kKittyImage},
    {"SixelAfterOneSecond", {"\x1b[c", kSixelAnswers, 1000ms}, kSixelImage},
    // Apart by more than the reads of the keyboard and ncurses' wait for the
    // rest of a key: every byte comes alone.
    {"KittyByteByByte", {"\x1b[c", kKittyAnswers, 0ms, 60ms}, kKittyImage},
    {"SixelByteByByte", {"\x1b[c", kSixelAnswers, 0ms, 60ms}, kSixelImage},
};

class LateAnswers : public testing::TestWithParam<LateCase> {};

TEST_P(LateAnswers, ThePictureComesAndNoAnswerByteIsTypedIntoTheEditor) {
  const LateCase& c = GetParam();
  testing_support::TempFolder folder;
  const std::string font(4096, '\x55');
  testing_support::WriteHostFile(folder.Path() / "T.FON", font);
  ProgramOnPty terminal(
      {"t"}, {.folder = folder.Path(), .size = {30, 90, 810, 480}, .answers = {c.answer}});
  ASSERT_TRUE(terminal.WaitForText(c.image)) << "no picture";
  ASSERT_TRUE(terminal.WaitForAnswers());
  // The quit question, "Ano": the editor ends as the user asked, with the
  // font as it was. An answer's Esc taken as a key would have opened the
  // question before, and its other bytes would have been typed into it.
  ASSERT_TRUE(terminal.SendAndWaitFor("\x1b", c.image)) << "no quit question";
  ASSERT_TRUE(terminal.Send("a"));
  EXPECT_EQ(terminal.WaitForEnd(), 0);
  EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "T.FON"), font);
}

INSTANTIATE_TEST_SUITE_P(Lines, LateAnswers, testing::ValuesIn(kLateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each sixel image in the output: its cell (from the cursor position before
// it) and its size (from its raster attributes).
struct SixelImage {
  int column;
  int row;
  int width;
  int height;
};

std::vector<SixelImage> SixelImages(const std::string& out) {
  std::vector<SixelImage> images;
  std::regex image("\x1b\\[(\\d+);(\\d+)H\x1bP[0-9;]*q\"1;1;(\\d+);(\\d+)");
  for (auto at = std::sregex_iterator(out.begin(), out.end(), image); at != std::sregex_iterator();
       ++at) {
    images.push_back({std::stoi((*at)[2]) - 1, std::stoi((*at)[1]) - 1, std::stoi((*at)[3]),
                      std::stoi((*at)[4])});
  }
  return images;
}

struct LimitCase {
  const char* name;
  const char* answers;
  int largest;  // pixels along either side
};

const LimitCase kLimitCases[] = {
    {"TheTerminalsLimit", "\x1b[?2;0;600;600S\x1b[?62;4c", 600},
    {"XtermsDefault", kSixelAnswers, 1000},
    {"NoAnswerTheDefault", "\x1b[?62;4c", 1000},
};

class SixelLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(SixelLimits, NoImageIsLargerAndEachCoversWholeCells) {
  const LimitCase& c = GetParam();
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  // 160x50 cells of 10x22: the picture at twice its size, 1440x800.
  ProgramOnPty terminal({"t"}, AnsweringTerminal(folder.Path(), c.answers, {50, 160, 1600, 1100}));
  ASSERT_TRUE(terminal.WaitForText(kSixelImage)) << "no picture";
  ASSERT_TRUE(terminal.WaitUntilIdle());
  ASSERT_TRUE(terminal.SendAndWaitFor("\x1b", kSixelImage));  // the quit question: an update
  terminal.EndBy(SIGTERM);
  std::vector<SixelImage> images = SixelImages(terminal.Output());
  ASSERT_GE(images.size(), 2u);
  int covered = 0;
  for (const SixelImage& image : images) {
    SCOPED_TRACE(std::to_string(image.column) + "," + std::to_string(image.row));
    EXPECT_LE(image.width, c.largest);
    EXPECT_LE(image.height, c.largest);
    EXPECT_EQ(image.width % 10, 0);
    EXPECT_EQ(image.height % 22, 0);
    covered += image.width * image.height;
  }
  EXPECT_GE(covered, 1600 * 1078) << "the first picture covers the whole area";
}

INSTANTIATE_TEST_SUITE_P(Limits, SixelLimits, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A font zoom: the cells keep their number and change their pixels; the
// picture comes again at the scale that the new cells allow.
TEST(PictureOrText, AChangeOfThePixelSizeAloneBringsThePictureAtTheNewScale) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  ProgramOnPty terminal({"t"}, AnsweringTerminal(folder.Path(), kKittyAnswers, {30, 90, 810, 480}));
  // A tile of ten cells at scale 1: 90 pixels wide.
  ASSERT_TRUE(terminal.WaitForText("s=90,v=16")) << "no picture at scale 1";
  std::size_t before = terminal.Output().size();
  terminal.Resize({30, 90, 1620, 960});
  ASSERT_TRUE(terminal.WaitForText("s=180,v=32", before)) << "no picture at scale 2";
  EXPECT_NE(terminal.Output().find(kKittyDelete, before), std::string::npos)
      << "the images of the old scale stay";
}

// A terminal that tells its cells' pixels only when asked, not in its
// window size: asked again after a resize.
TEST(PictureOrText, ATerminalWithoutPixelsInItsWindowSizeIsAskedAgainAfterAResize) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "T.FON", std::string(4096, '\x55'));
  ProgramOnPty terminal({"t"},
                        {.folder = folder.Path(),
                         .size = {30, 90, 0, 0},
                         .answers = {{"\x1b[c", kKittyAnswers}, {"\x1b[16t", "\x1b[6;16;9t"}}});
  ASSERT_TRUE(terminal.WaitForText("s=90,v=16")) << "no picture at scale 1";
  ASSERT_TRUE(terminal.WaitUntilIdle());
  std::size_t before = terminal.Output().size();
  terminal.AnswerFromNow({"\x1b[16t", "\x1b[6;32;18t"});
  terminal.Resize({30, 91, 0, 0});
  ASSERT_TRUE(terminal.WaitForText("s=180,v=32", before)) << "no picture at scale 2";
}

}  // namespace
