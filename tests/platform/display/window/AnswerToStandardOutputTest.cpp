// The real program with the window display (SDL's dummy drivers): the usage
// text and the install message still go to standard output, and one that
// cannot be written there ends the run with status 1 and one line.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ShellOutput;

TEST(WindowAnswer, AnAnswerThatCannotBeWrittenEndsWithStatusOneAndOneLine) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "FONTA.FON", std::string(4096, '\0'));
  const std::string run = "cd " + testing_support::Quoted(folder.Path().string()) +
                          " && ZNAKOPIS_DISPLAY=window SDL_VIDEODRIVER=dummy "
                          "SDL_AUDIODRIVER=dummy " +
                          testing_support::Quoted(ZNAKOPIS_BINARY) + " ";
  struct Case {
    const char* arguments;
    const char* firstLine;  // of the answer, when it can be written
  };
  const Case cases[] = {
      {"/?", "ZNAKOPIS "},
      {"fonta /i", "Font FONTA.FON instalován.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_TRUE(ShellOutput(run + c.arguments).starts_with(c.firstLine));
    EXPECT_EQ(ShellOutput(run + c.arguments + " >/dev/full 2>err; echo EXIT=$?; cat err"),
              "EXIT=1\nznakopis: standard output: No space left on device\n");
  }
}

}  // namespace
