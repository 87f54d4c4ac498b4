// The real editor in tmux while another program, in a second pane, gives the
// name the font was opened under to a file of its own: a real LONGFO~1.FON
// beside longfontname.fon, or a new X.FON put in the font's place as
// cp --remove-destination does and as rsync does (a temporary file renamed
// over it). Kopie and the edits after it go into the file that was opened,
// which a second editor still finds locked; the other program's file is left
// as it wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

// A font whose glyphs all differ: row r of glyph n is (n * 7 + r * salt) mod 256.
std::string PatternFont(int salt) {
  std::string font(4096, '\0');
  for (int n = 0; n < 256; ++n)
    for (int r = 0; r < 16; ++r) font[16 * n + r] = static_cast<char>((n * 7 + r * salt) & 0xFF);
  return font;
}

bool EditsFont(const Screen& s, const std::string& name) {
  return H::Text(s, 14).ends_with("F1 = Pomoc") &&
         H::Text(s, 10, 60, 59 + static_cast<int>(name.size())) == name;
}

TEST(FontNameTaken, CopyAndEditsGoIntoTheOpenedFileWhichStaysLocked) {
  ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  struct Case {
    const char* what;
    std::string hostName;  // the font's own host name
    std::string shownAs;   // the DOS name the editor shows for it
    std::string command;   // the other program
    std::string taken;     // the host name that then leads to the other program's file
    std::string kept;      // a host name of the opened file afterwards
  };
  const Case cases[] = {
      {"a real file under the alias", "longfontname.fon", "LONGFO~1.FON",
       "cp other.new LONGFO~1.FON", "LONGFO~1.FON", "longfontname.fon"},
      {"cp --remove-destination", "X.FON", "X.FON", "cp --remove-destination other.new X.FON",
       "X.FON", "KEPT.FON"},
      {"a temporary file renamed over it", "X.FON", "X.FON",
       "cp other.new .x.tmp && mv .x.tmp X.FON", "X.FON", "KEPT.FON"},
  };
  const std::string font = PatternFont(1);
  const std::string other = PatternFont(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    H editor("xterm-256color");
    H second("xterm-256color");
    const std::filesystem::path& folder = editor.Folder();
    testing_support::WriteHostFile(folder / c.hostName, font);
    if (c.kept != c.hostName)
      std::filesystem::create_hard_link(folder / c.hostName, folder / c.kept);
    testing_support::WriteHostFile(folder / "other.new", other);
    editor.Type(H::Program() + " " + c.hostName + "; echo EXIT=$?");
    ASSERT_TRUE(editor.WaitFor([&](const Screen& s) { return EditsFont(s, c.shownAs); }));

    second.Type("cd " + Quoted(folder.string()) + " && " + c.command + "; echo OTHER=$?");
    ASSERT_TRUE(second.WaitForText("OTHER=0"));

    // Kopie: glyph 70 onto the code under edit, 0; then a pixel of it.
    for (const char* key : {"F10", "Enter", "Down", "Down"}) {
      ASSERT_TRUE(editor.WaitUntilKeysTaken());
      editor.Keys({key});
    }
    ASSERT_TRUE(editor.WaitUntilKeysTaken());
    editor.Literal("70");
    for (const char* key : {"Up", "Up", "Enter", "Space"}) {
      ASSERT_TRUE(editor.WaitUntilKeysTaken());
      editor.Keys({key});
    }
    ASSERT_TRUE(editor.WaitUntilKeysTaken());

    // A second editor on the opened file is refused while the first runs.
    second.Type("clear; " + H::Program() + " " + c.kept + "; echo SECOND=$?");
    ASSERT_TRUE(second.WaitForText("SECOND=1"));
    EXPECT_TRUE(second.WaitForText("open in another editor"));

    ASSERT_TRUE(editor.QuitWithAno());
    std::string expected = font;
    expected.replace(0, 16, font.substr(16 * 70, 16));
    expected[0] = static_cast<char>(expected[0] ^ 0x80);
    EXPECT_TRUE(testing_support::ReadHostFile(folder / c.kept) == expected)
        << c.kept << " does not hold the copy and the edit";
    EXPECT_TRUE(testing_support::ReadHostFile(folder / c.taken) == other)
        << c.taken << " was changed";
  }
}

}  // namespace
}  // namespace terminal_e2e
