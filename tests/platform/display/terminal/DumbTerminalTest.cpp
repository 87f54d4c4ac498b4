// The real program on a pseudo-terminal whose terminfo entry cannot address
// the cursor or clear the screen: the editor refuses it with one line before
// it touches a font, and the usage text and the install message come as the
// plain text a pipe gets, without colour sequences.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramOnPty.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::PtySettings;
using testing_support::RunOnPty;
using testing_support::TempFolder;

// Two entries of our own beside Debian's "dumb": one that addresses the
// cursor but cannot clear the screen, one that clears but cannot address.
constexpr const char* kEntries =
    "zk-noclear|addresses the cursor but cannot clear,\n"
    "\tam, cols#80, lines#25, cr=\\r, cup=\\E[%i%p1%d;%p2%dH, ind=\\n,\n"
    "zk-nocup|clears the screen but cannot address the cursor,\n"
    "\tam, cols#80, lines#25, clear=\\E[H\\E[2J, cr=\\r, ind=\\n,\n";

// Line breaks as a terminal sends them.
std::string AsOnTerminal(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

class DumbTerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    testing_support::WriteHostFile(entries_.Path() / "entries.ti", kEntries);
    const testing_support::Finished compile =
        testing_support::RunToEnd({.command = {"tic", "-o", entries_.Path().string(),
                                               (entries_.Path() / "entries.ti").string()}});
    ASSERT_EQ(compile.status, 0) << "tic cannot compile the test's entries: " << compile.err;
    font_ = std::string(4096, '\0');
    for (std::size_t i = 0; i < font_.size(); ++i) font_[i] = static_cast<char>(i * 7);
    testing_support::WriteHostFile(work_.Path() / "FONTA.FON", font_);
  }

  testing_support::PtyRun Run(const std::vector<std::string>& arguments) {
    return RunOnPty(arguments,
                    PtySettings{.term = GetParam(),
                                .folder = work_.Path(),
                                .environment = {{"TERMINFO", entries_.Path().string()}}});
  }

  TempFolder entries_;
  TempFolder work_;
  std::string font_;
};

TEST_P(DumbTerminal, TheEditorIsRefusedWithOneLineAndNothingIsWritten) {
  const std::string refusal = std::string("znakopis: terminal: a terminal of type \"") +
                              GetParam() + "\" cannot address the cursor or clear the screen\r\n";
  for (const char* name : {"fonta", "nova"}) {
    SCOPED_TRACE(name);
    const testing_support::PtyRun run = Run({name});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, refusal);
  }
  EXPECT_EQ(testing_support::ReadHostFile(work_.Path() / "FONTA.FON"), font_);
  EXPECT_FALSE(std::filesystem::exists(work_.Path() / "NOVA.FON"));
}

TEST_P(DumbTerminal, UsageAndInstallMessageArePlainText) {
  const testing_support::PtyRun usage = Run({"/?"});
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(
      usage.output,
      AsOnTerminal(testing_support::ShellOutput(testing_support::Quoted(ZNAKOPIS_BINARY) + " /?")));
  EXPECT_NE(usage.output.find("Použití: ZNAKOPIS"), std::string::npos);

  const testing_support::PtyRun install = Run({"fonta", "/i"});
  EXPECT_EQ(install.status, 0);
  EXPECT_EQ(install.output, "Font FONTA.FON instalován.\r\n");
}

INSTANTIATE_TEST_SUITE_P(Entries, DumbTerminal, ::testing::Values("dumb", "zk-noclear", "zk-nocup"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return testing_support::TestNameOf(info.param);
                         });

}  // namespace
