// The real program as a Linux user calls it: --help and -h give the usage
// text byte for byte as /? does, --version the name and version; a name typed
// with its extension edits that file (in tmux); an answer that cannot be
// written to standard output ends with status 1 and one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"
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
}

// A switch as the first word with the wrong other words is a mistake, never
// a font name: the usage text on standard error, status 1, nothing created.
// An absolute name is a name.
TEST(CommandLineConventions, ASwitchWithTheWrongWordsGivesTheUsageTextOnStandardError) {
  testing_support::TempFolder folder;
  const std::string usage = ShellOutput(Bin() + " /?");
  ASSERT_TRUE(usage.starts_with("ZNAKOPIS"));
  const std::vector<std::string> misuses = {
      "/i", "/I", "/i NAME", "/I x /i", "'/?' x", "--help MUJ", "-h x", "--version /i",
  };
  for (const std::string& arguments : misuses) {
    SCOPED_TRACE(arguments);
    const std::string command = "cd " + Quoted(folder.Path().string()) + " && " + Bin() + " " +
                                arguments + " </dev/null 2>err >out; echo EXIT=$?; cat out";
    EXPECT_EQ(ShellOutput(command), "EXIT=1\n");
    EXPECT_EQ(testing_support::ReadHostFile(folder.Path() / "err"), usage);
    std::filesystem::remove(folder.Path() / "err");
    std::filesystem::remove(folder.Path() / "out");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
  testing_support::WriteHostFile(folder.Path() / "MUJ.FON", std::string(4096, '\0'));
  const std::string installed =
      ShellOutput(Bin() + " " + Quoted((folder.Path() / "MUJ.FON").string()) + " /i; echo EXIT=$?");
  EXPECT_TRUE(installed.starts_with("Font C:/")) << installed;
  EXPECT_TRUE(installed.ends_with("/MUJ.FON instalován.\nEXIT=0\n")) << installed;
}

// What cannot be a font ends with one line and status 1 before the screen
// changes: nothing but that line reaches the terminal.
TEST(CommandLineConventions, ANameThatCannotBeAFontEndsWithOneLineBeforeTheScreenChanges) {
  testing_support::TempFolder folder;
  const PtySettings terminal{.folder = folder.Path(), .environment = {}};
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const Case cases[] = {
      {{std::string(128, 'x')}, "command line: longer than the 127 characters DOS takes"},
      {{"name", std::string(123, 'x')}, "command line: longer than the 127 characters DOS takes"},
      {{std::string(66000, 'x')}, "command line: longer than the 127 characters DOS takes"},
      {{"nosuch/muj"}, "NOSUCH/MUJ.FON: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const testing_support::PtyRun run = RunOnPty(c.arguments, terminal);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "znakopis: " + c.line + "\r\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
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
    ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  }
};

TEST_F(NameWithExtension, EditsThatFileAsShellCompletionGivesIt) {
  struct Case {
    const char* typed;
    const char* hostFile;
    const char* shown;   // under "Fontový soubor:"
    const char* beside;  // another font in the folder, left alone; "" for none
  };
  const Case cases[] = {
      {"myfont.fon", "MYFONT.FON", "MYFONT.FON", ""},
      {"fonts/MYFONT.FON", "fonts/myfont.fon", "FONTS/MYFONT.FON", ""},
      // Host names that are no 8.3 names open through their aliases.
      {"longfontname.fon", "longfontname.fon", "LONGFO~1.FON", ""},
      {"'my font.fon'", "my font.fon", "MYFONT~1.FON", ""},
      {"'my fonts/x.fon'", "my fonts/x.fon", "MYFONT~1/X.FON", ""},
      // The exact name comes before one that differs only in case.
      {"a.fon", "a.fon", "A~1.FON", "A.FON"},
      {"A.FON", "A.FON", "A.FON", "a.fon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    H tmux("xterm-256color");
    std::string font(4096, '\0');
    font[65 * 16] = '\x18';
    testing_support::WriteHostFile(tmux.Folder() / c.hostFile, font);
    const std::string besideFont(4096, '\x55');
    if (*c.beside) testing_support::WriteHostFile(tmux.Folder() / c.beside, besideFont);
    tmux.Type(H::Program() + " " + c.typed + "; echo EXIT=$?");
    ASSERT_TRUE(
        tmux.WaitFor([](const Screen& s) { return H::Text(s, 14).ends_with("F1 = Pomoc"); }));
    const std::string shown = c.shown;
    EXPECT_EQ(H::Text(tmux.Capture(), 10, 60, 59 + static_cast<int>(shown.size())), shown);
    // A change is stored into the file that was named, and no other.
    // One key at a time: the editor drops keys that pile up behind the one it handles.
    tmux.Keys({"Space"});
    ASSERT_TRUE(tmux.WaitUntilKeysTaken());
    ASSERT_TRUE(tmux.QuitWithAno());
    std::string changed = font;
    changed[0] = '\x80';
    EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / c.hostFile), changed);
    if (*c.beside) {
      EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / c.beside), besideFont);
    }
    const auto entries = std::distance(std::filesystem::directory_iterator(tmux.Folder()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, *c.beside ? 2 : 1) << "no other file beside the font";
  }
}

// A name that names no file is asked about, created and edited under the name
// DOS gives it: cut to 8.3, and in DOS's upper case for the letters of code
// page 852 too.
TEST_F(NameWithExtension, AMissingNameIsAskedAboutAndCreatedUnderItsDosName) {
  struct Case {
    const char* typed;
    const char* dosName;  // asked about, shown and created
  };
  const Case cases[] = {
      {"žluťoučký", "ŽLUŤOUČK.FON"},
      {"abcdefghij", "ABCDEFGH.FON"},
      {"čtyři.fon", "ČTYŘI.FON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    H tmux("xterm-256color");
    tmux.Type(H::Program() + " " + c.typed + "; echo EXIT=$?");
    const std::string question = std::string("Soubor ") + c.dosName + " neexistuje, založit?";
    ASSERT_TRUE(tmux.WaitFor([&](const Screen& s) { return H::Text(s, 5).ends_with(question); }));
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor([&](const Screen& s) {
      return H::Text(s, 14).ends_with("F1 = Pomoc") && H::Text(s, 10).ends_with(c.dosName);
    }));
    tmux.Keys({"Space"});
    ASSERT_TRUE(tmux.WaitUntilKeysTaken());
    ASSERT_TRUE(tmux.QuitWithAno());
    std::string font(4096, '\0');
    font[0] = '\x80';
    EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / c.dosName), font);
    const auto entries = std::distance(std::filesystem::directory_iterator(tmux.Folder()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no other file beside the font";
  }
}

}  // namespace
}  // namespace terminal_e2e
