// The real program as a Linux user calls it: --help and -h give the usage
// text byte for byte as /? does, --version the name and version; a name typed
// with its extension edits that file (in tmux); an answer that cannot be
// written to standard output ends with status 1 and one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/ProgramOnPty.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;
using testing_support::PtySettings;
using testing_support::RunOnPty;

std::string Bin() {
  return Quoted(H::Binary());
}

TEST(CommandLineConventions, HelpOptionsGiveTheUsageTextAsSlashQuestionDoes) {
  testing_support::TempFolder folder;
  const PtySettings terminal{.folder = folder.Path(), .environment = {}};
  const testing_support::PtyRun usage = RunOnPty({"/?"}, terminal);
  ASSERT_EQ(usage.status, 0);
  ASSERT_NE(usage.output.find("\x1b["), std::string::npos);  // in colour on a terminal
  const std::string piped = ShellOutput(Bin() + " /?; echo EXIT=$?");
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    const testing_support::PtyRun help = RunOnPty({option}, terminal);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output, usage.output);
    EXPECT_EQ(ShellOutput(Bin() + " " + option + "; echo EXIT=$?"), piped);
  }
  EXPECT_TRUE(piped.ends_with("\n\nEXIT=0\n"));
}

TEST(CommandLineConventions, VersionGivesTheNameAndTheProjectsVersion) {
  EXPECT_EQ(ShellOutput(Bin() + " --version; echo EXIT=$?"),
            std::string("znakopis ") + ZNAKOPIS_TEST_VERSION + "\nEXIT=0\n");
  // Only alone: as a font name it is the editor's, as any other word.
  EXPECT_EQ(ShellOutput(Bin() + " --version /i </dev/null 2>&1; echo EXIT=$?"),
            "znakopis: terminal: standard input is not a terminal\nEXIT=1\n");
}

TEST(CommandLineConventions, AnAnswerThatCannotBeWrittenEndsWithStatusOneAndOneLine) {
  testing_support::TempFolder folder;
  testing_support::WriteHostFile(folder.Path() / "FONTA.FON", std::string(4096, '\0'));
  for (const char* arguments : {"/?", "--help", "--version", "fonta /i"}) {
    SCOPED_TRACE(arguments);
    const std::string command = "cd " + Quoted(folder.Path().string()) + " && " + Bin() + " " +
                                arguments + " >/dev/full 2>err; echo EXIT=$?; cat err";
    EXPECT_EQ(ShellOutput(command), "EXIT=1\nznakopis: standard output: No space left on device\n");
  }
}

class NameWithExtension : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!H::Available()) GTEST_SKIP() << "tmux or the program is missing";
  }
};

TEST_F(NameWithExtension, EditsThatFileAsShellCompletionGivesIt) {
  struct Case {
    const char* typed;
    const char* hostFile;
    const char* shown;  // under "Fontový soubor:"
  };
  const Case cases[] = {
      {"myfont.fon", "MYFONT.FON", "MYFONT.FON"},
      {"fonts/MYFONT.FON", "fonts/myfont.fon", "FONTS/MYFONT.FON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    H tmux("xterm-256color");
    std::string font(4096, '\0');
    font[65 * 16] = '\x18';
    testing_support::WriteHostFile(tmux.Folder() / c.hostFile, font);
    tmux.Type(H::Program() + " " + c.typed + "; echo EXIT=$?");
    ASSERT_TRUE(
        tmux.WaitFor([](const Screen& s) { return H::Text(s, 14).ends_with("F1 = Pomoc"); }));
    const std::string shown = c.shown;
    EXPECT_EQ(H::Text(tmux.Capture(), 10, 60, 59 + static_cast<int>(shown.size())), shown);
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 1).starts_with("Chceš"); }));
    tmux.Keys({"a"});
    ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
    EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / c.hostFile), font);
    const auto entries = std::distance(std::filesystem::directory_iterator(tmux.Folder()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no second file beside the font";
  }
}

}  // namespace
}  // namespace terminal_e2e
