// The real converter beside a real editor in tmux: the font the editor has
// open is refused, and left as the editor writes it; once the editor has
// ended, the converter replaces it.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

TEST(ConverterBesideTheEditor, TheFontTheEditorHasOpenIsRefused) {
  ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  H editor("xterm-256color");
  const std::string font(4096, '\0');
  const std::string other(4096, '\x55');
  testing_support::WriteHostFile(editor.Folder() / "CV.FON", font);
  testing_support::WriteHostFile(editor.Folder() / "in.fon", other);
  editor.Type(H::Program() + " CV; echo EXIT=$?");
  ASSERT_TRUE(editor.WaitFor([](const Screen& s) {
    return H::Text(s, 14).ends_with("F1 = Pomoc") && H::Text(s, 10, 60, 65) == "CV.FON";
  }));
  const std::string cv = (editor.Folder() / "CV.FON").string();
  testing_support::Finished refused = testing_support::RunToEnd(
      {.command = {ZNAKOPIS_CONVERT_BINARY, (editor.Folder() / "in.fon").string(), cv}});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, cv + ": open in another editor\n");

  // The editor goes on with its font and stores an edit in it.
  // One key at a time: the editor drops keys that pile up behind the one it handles.
  editor.Keys({"Space"});
  ASSERT_TRUE(editor.WaitUntilKeysTaken());
  ASSERT_TRUE(editor.QuitWithAno());
  std::string edited = font;
  edited[0] = '\x80';
  EXPECT_EQ(testing_support::ReadHostFile(cv), edited);

  testing_support::Finished replaced = testing_support::RunToEnd(
      {.command = {ZNAKOPIS_CONVERT_BINARY, (editor.Folder() / "in.fon").string(), cv}});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(testing_support::ReadHostFile(cv), other);
}

}  // namespace
}  // namespace terminal_e2e
