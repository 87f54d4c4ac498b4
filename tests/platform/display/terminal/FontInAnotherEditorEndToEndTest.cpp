// Two real editors in one folder, each in a tmux pane of its own: the second
// one reaching the first one's font through Otevři is refused and goes on
// with its own font.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

bool EditsFont(const Screen& s, const std::string& name) {
  return H::Text(s, 14).ends_with("F1 = Pomoc") &&
         H::Text(s, 10, 60, 59 + static_cast<int>(name.size())) == name;
}

TEST(FontInAnotherEditor, OpeningItIsRefusedAndTheEditorStaysOnItsOwnFont) {
  ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  H first("xterm-256color");
  H second("xterm-256color");
  const std::string font(4096, '\0');
  testing_support::WriteHostFile(first.Folder() / "OTHER.FON", font);
  testing_support::WriteHostFile(first.Folder() / "MINE.FON", font);
  first.Type(H::Program() + " OTHER; echo EXIT=$?");
  ASSERT_TRUE(first.WaitFor([](const Screen& s) { return EditsFont(s, "OTHER.FON"); }));

  second.Type("cd " + Quoted(first.Folder().string()) + " && " + H::Program() +
              " MINE; echo EXIT=$?");
  ASSERT_TRUE(second.WaitFor([](const Screen& s) { return EditsFont(s, "MINE.FON"); }));
  // One key at a time: the editor drops keys that pile up behind the one it handles.
  for (const char* key : {"Space", "F10", "o"}) {
    ASSERT_TRUE(second.WaitUntilKeysTaken());
    second.Keys({key});
  }
  ASSERT_TRUE(second.WaitForText(" Vyber font: "));
  second.Literal("other");
  ASSERT_TRUE(second.WaitUntilKeysTaken());
  second.Keys({"Enter"});
  // Back on the editor's own font, which still takes keys and stores them.
  ASSERT_TRUE(second.WaitFor([](const Screen& s) { return EditsFont(s, "MINE.FON"); }));
  ASSERT_TRUE(second.WaitUntilKeysTaken());
  ASSERT_TRUE(second.QuitWithAno());
  std::string changed = font;
  changed[0] = '\x80';
  EXPECT_EQ(testing_support::ReadHostFile(first.Folder() / "MINE.FON"), changed);

  // The first editor never noticed.
  ASSERT_TRUE(first.QuitWithAno());
  EXPECT_EQ(testing_support::ReadHostFile(first.Folder() / "OTHER.FON"), font);
}

}  // namespace
}  // namespace terminal_e2e
