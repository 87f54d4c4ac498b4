// The real program in tmux: the roads that end on the user's own screen, the
// create question, the main screen, the quit question and the user's screen
// after the end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <ostream>

#include "tests/platform/display/terminal/TmuxHarness.h"
#include "tests/support/Needs.h"
#include "tests/support/TestNames.h"

namespace terminal_e2e {
namespace {

using H = TmuxHarness;

// These are the five middle lines of the seven; the title before them and the empty line after
// them are checked apart. The padding blanks belong to the text: the pipe test compares them, the
// pane test trims them first.
const char* const kUsageLines[] = {
    "Umožňuje přepisování a instalaci uživatelských fontů.        ",
    "Použití: ZNAKOPIS [název fontového souboru bez koncovky [/i]]",
    "       - Vyvolá editaci nebo pouze instaluje zvolený font.   ",
    "         ZNAKOPIS /?                                         ",
    "       - Vyvolá tuto nápovědu.                               ",
};

// Trims as H::Text does, so that expected and captured rows compare equal. For a string of blanks
// only, find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves an empty string.
std::string Trimmed(const std::string& text) {
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// A font is 4096 bytes, 16 for each of 256 glyphs, so offset 16 is the top row of glyph 1. Bytes
// not listed stay zero. Offsets must be below 4096, as the index is not checked.
void WriteFont(const std::filesystem::path& path,
               std::initializer_list<std::pair<int, int>> bytes) {
  std::string font(4096, '\0');
  for (auto [offset, value] : bytes) font[offset] = static_cast<char>(value);
  testing_support::WriteHostFile(path, font);
}

class UserScreenRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    ZNAKOPIS_NEEDS(H::Available(), "tmux (package tmux) or the program is missing");
  }
  // As typed in the pane.
  std::string Bin() const { return H::Program(); }
};

TEST_F(UserScreenRoads, UsageTextIsSevenCyanLinesBelowWhatWasThere) {
  H tmux("xterm-256color");
  // The typed row shows "EXIT=$?", not "EXIT=0", so the wait below can only be met by the shell's
  // output after the program has ended.
  tmux.Type("echo before; " + Bin() + " /?; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");   // nothing was cleared
  EXPECT_FALSE(H::Text(s, 3).empty());  // the title line
  // Row 1 holds the typed command, row 2 "before" and row 3 the title, so usage line i stands on
  // row 4 + i, and the empty seventh line is row 9.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(H::Text(s, 4 + i), Trimmed(kUsageLines[i]));
  EXPECT_EQ(H::Text(s, 9), "");
  EXPECT_EQ(H::Text(s, 10), "EXIT=0");
  // Colour 6 is cyan. Column 1 is a blank in some of these rows, yet it must carry the colour too,
  // since the program's padding is printed in it.
  for (int row = 3; row <= 8; ++row) EXPECT_EQ(H::At(s, row, 1).foreground, 6) << row;
  EXPECT_EQ(H::At(s, 3, 1).background, -1);
  EXPECT_EQ(H::At(s, 10, 1).foreground, -1);  // the shell's text keeps the user's colours
}

TEST_F(UserScreenRoads, UsageTextToAPipeIsPlainUtf8) {
  // This runs outside the pane, whose PATH finds the program by name, so it needs the whole path.
  std::string out = ShellOutput(Quoted(H::Binary()) + " /? | cat");
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\n', start);
    // The assertion also ends the loop: with npos, end + 1 would wrap to 0 and the splitting would
    // start again from the beginning.
    ASSERT_NE(end, std::string::npos) << "every line ends with a line break";
    lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 7u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(lines[1 + i], kUsageLines[i]);
  EXPECT_EQ(lines[6], "");
}

struct InstallLook {
  const char* term;
  int foreground;  // yellow: bright, or dark and bold with eight colours
  bool bold;
  // gtest finds this by argument lookup and prints a failing parameter as its terminal type
  // instead of raw bytes.
  friend void PrintTo(const InstallLook& look, std::ostream* out) { *out << look.term; }
};

class InstallMessage : public UserScreenRoads, public ::testing::WithParamInterface<InstallLook> {};

TEST_P(InstallMessage, StaysYellowOnBlue) {
  H tmux(GetParam().term);
  WriteFont(tmux.Folder() / "FONTA.FON", {});
  tmux.Type("echo before; " + Bin() + " fonta /i; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");
  EXPECT_EQ(H::Text(s, 3), "Font FONTA.FON instalován.");
  // The message is 26 characters long, so columns 1 and 26 are its first and last cells, and
  // column 27 is the first one after it. The accented letter counts as one cell because the
  // capture is split by UTF-8 characters.
  for (int column : {1, 26}) {
    EXPECT_EQ(H::At(s, 3, column).foreground, GetParam().foreground);
    EXPECT_EQ(H::At(s, 3, column).bold, GetParam().bold);
    EXPECT_EQ(H::At(s, 3, column).background, 4);
  }
  EXPECT_EQ(H::At(s, 3, 27).background, -1);  // the blue ends with the text
  EXPECT_FALSE(H::At(s, 4, 1).bold);
  EXPECT_EQ(H::Text(s, 4), "EXIT=0");
}

// Bright yellow is parsed as 3 + 8 = 11. The linux terminal type has eight colours, so there the
// same yellow must come as colour 3 with bold.
INSTANTIATE_TEST_SUITE_P(TerminalTypes, InstallMessage,
                         ::testing::Values(InstallLook{"xterm-256color", 11, false},
                                           InstallLook{"linux", 3, true}),
                         [](const ::testing::TestParamInfo<InstallLook>& info) {
                           // Test names in gtest may not contain a hyphen, as these terminal types
                           // can, so the type is turned into a name first.
                           return testing_support::TestNameOf(info.param.term);
                         });

TEST_F(UserScreenRoads, DecliningTheCreateQuestionGivesTheScreenBack) {
  H tmux("tmux-256color");
  tmux.Type("echo before; " + Bin() + " newone; echo EXIT=$?");
  // The question is answered only after its row is on the screen, since the editor can drop keys
  // that arrive early.
  ASSERT_TRUE(tmux.WaitFor(
      [](const Screen& s) { return H::Text(s, 5) == " Soubor NEWONE.FON neexistuje, založit?"; }));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 7, 3, 5), "Ano");
  EXPECT_EQ(H::Text(s, 7, 13, 14), "Ne");
  EXPECT_EQ(H::Text(s, 2), "");  // the question has its own screen
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("EXIT=0"));
  s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");
  // The exit line directly below "before" shows that nothing of the question was left behind on
  // the user's screen.
  EXPECT_EQ(H::Text(s, 3), "EXIT=0");
  EXPECT_FALSE(std::filesystem::exists(tmux.Folder() / "NEWONE.FON"));
}

TEST_F(UserScreenRoads, MainScreenTextAndColours) {
  H tmux("xterm-256color");
  // Glyph 0 has pixel (0, 1) set, glyph 1 pixel (0, 0).
  WriteFont(tmux.Folder() / "FONTB.FON", {{0, 0x40}, {16, 0x80}});
  tmux.Type(Bin() + " fontb; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 14).ends_with("F1 = Pomoc"); }));
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 1), "F10:  Kopie     Otevři    Nový      Zaveď     Konec     Pomoc");
  EXPECT_EQ(H::Text(s, 9, 60, 74), "Fontový soubor:");
  EXPECT_EQ(H::Text(s, 10, 60, 68), "FONTB.FON");
  EXPECT_EQ(H::Text(s, 12, 61, 74), "Ascii kód:   0");
  // The strip starts at column 7 with code 0 and has 64 codes a row, so columns 8 to 11 show codes
  // 1 to 4, and column 70 of the next row shows 64 + 63 = 127.
  EXPECT_EQ(H::Text(s, 3, 8, 11), "☺☻♥♦");  // the strip shows the VGA symbols
  EXPECT_EQ(H::Text(s, 4, 70, 70), "⌂");

  // A blank as the character and -2 as the foreground mean "not compared". No parsed cell has
  // colour -2; the default is -1.
  struct Expected {
    const char* what;
    int row, column;
    const char* character;
    int foreground, background;
  };
  // A pixel is two columns wide, and the grid's first one is at column 25. Byte 0x40 sets the
  // second pixel, at column 27, and leaves the third, at column 29, clear. Column 43 is the first
  // pixel of glyph 1, set by 0x80.
  const Expected cells[] = {
      {"label", 1, 1, "F", 7, 0},
      {"menu item", 1, 7, "K", 0, 7},
      {"strip frame", 2, 6, "╔", 6, 0},
      {"strip highlight", 3, 7, " ", -2, 6},
      {"side box frame", 8, 6, "╔", 6, 0},
      {"grid frame with the keyboard", 8, 24, "╔", 14, 0},
      {"cursor on a clear pixel", 9, 25, "█", 1, 5},
      {"set pixel", 9, 27, " ", -2, 7},
      {"clear pixel", 9, 29, " ", -2, 0},
      {"set pixel of the next glyph", 9, 43, " ", -2, 7},
  };
  for (const Expected& e : cells) {
    SCOPED_TRACE(e.what);
    const Cell& cell = H::At(s, e.row, e.column);
    if (std::string(e.character) != " ") {
      EXPECT_EQ(cell.character, e.character);
    }
    if (e.foreground != -2) {
      EXPECT_EQ(cell.foreground, e.foreground);
    }
    EXPECT_EQ(cell.background, e.background);
  }
  // Quitting here waits for "EXIT=0", so the command line typed above must end with the echo.
  ASSERT_TRUE(tmux.QuitWithAno());
}

TEST_F(UserScreenRoads, QuitQuestionAndTheUserScreenAfterTheEnd) {
  H tmux("tmux-256color");
  WriteFont(tmux.Folder() / "FONTC.FON", {});
  // A coloured line makes the later comparison cover colours as well as text.
  tmux.Type("printf '\\033[31mred\\033[0m line\\n'; echo second line");
  ASSERT_TRUE(tmux.WaitForText("second line"));
  Screen before = tmux.Capture();
  tmux.Type(Bin() + " fontc; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 1).starts_with("F10:"); }));

  auto question = [](const Screen& s) {
    return H::Text(s, 1).starts_with("Chceš opravdu skončit ?    Ano     ");
  };
  // The whole row is compared: after the question closes, blanks stand where "F10:" was. A looser
  // match could be met before the question has gone.
  auto menuBack = [](const Screen& s) {
    return H::Text(s, 1) == "      Kopie     Otevři    Nový      Zaveď     Konec     Pomoc";
  };
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(question));
  tmux.Keys({"n"});  // "Ne" at once
  ASSERT_TRUE(tmux.WaitFor(menuBack));
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(question));
  tmux.Keys({"Enter"});  // the initial item is "Ne"
  ASSERT_TRUE(tmux.WaitFor(menuBack));
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitFor(question));
  tmux.Keys({"a"});
  ASSERT_TRUE(tmux.WaitForText("EXIT=0"));

  Screen after = tmux.Capture();
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(H::Text(after, row), H::Text(before, row));
    // Twelve columns cover "red line" and "second line", 8 and 11 characters, with at least one
    // blank cell after each.
    for (int column = 1; column <= 12; ++column) {
      EXPECT_EQ(H::At(after, row, column).foreground, H::At(before, row, column).foreground);
      EXPECT_EQ(H::At(after, row, column).background, H::At(before, row, column).background);
    }
  }
  // The command was typed on row 4, below the compared rows, and must still be there with the exit
  // line right under it.
  EXPECT_TRUE(H::Text(after, 4).ends_with(" fontc; echo EXIT=$?"));
  EXPECT_EQ(H::Text(after, 5), "EXIT=0");
}

// Standard output sent to a file does not take the editor's screen with it:
// the screen is drawn on the terminal and the file stays empty.
TEST_F(UserScreenRoads, RedirectedOutputLeavesTheEditorOnTheTerminal) {
  H tmux("xterm-256color");
  WriteFont(tmux.Folder() / "FONTD.FON", {});
  tmux.Type("echo before; " + Bin() + " fontd > out.txt; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitFor([](const Screen& s) { return H::Text(s, 14).ends_with("F1 = Pomoc"); }));
  ASSERT_TRUE(tmux.QuitWithAno());
  Screen s = tmux.Capture();
  EXPECT_EQ(H::Text(s, 2), "before");
  EXPECT_EQ(H::Text(s, 3), "EXIT=0");
  // An empty file proves that not even a control sequence for setting up or restoring the terminal
  // went to standard output.
  EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / "out.txt"), "");
}

}  // namespace
}  // namespace terminal_e2e

namespace terminal_e2e {
namespace {

TEST(FailingFileRoad, AWriteProtectedFontEndsWithOneLineTheScreenBackAndStatusOne) {
  ZNAKOPIS_NEEDS(TmuxHarness::Available(), "tmux (package tmux) or the program is missing");
  TmuxHarness tmux("xterm-256color");
  const std::filesystem::path locked = tmux.Folder() / "LOCKED.FON";
  // A non-zero filling makes a truncated or zeroed file differ from the original in the last
  // check.
  std::string font(4096, '\x11');
  testing_support::WriteHostFile(locked, font);
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  // Error output goes to a file, so the exit line can be expected directly below "before" and the
  // message can be compared byte for byte.
  tmux.Type("echo before; " + TmuxHarness::Program() + " locked 2>err.txt; echo EXIT=$?");
  ASSERT_TRUE(tmux.WaitForText("EXIT=1"));
  Screen s = tmux.Capture();
  EXPECT_EQ(TmuxHarness::Text(s, 2), "before");  // the user's screen, as it was
  EXPECT_EQ(TmuxHarness::Text(s, 3), "EXIT=1");
  EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / "err.txt"),
            "znakopis: LOCKED.FON: Permission denied\n");
  EXPECT_EQ(testing_support::ReadHostFile(locked), font);
}

TEST(FailingFileRoad, ANameLeadingToADeviceFifoOrFolderEndsWithOneLineAndWritesNothing) {
  ZNAKOPIS_NEEDS(TmuxHarness::Available(), "tmux (package tmux) or the program is missing");
  TmuxHarness tmux("xterm-256color");
  std::filesystem::create_symlink("/dev/null", tmux.Folder() / "X.FON");
  // Opening one end of a FIFO normally blocks until the other end is opened. A program that waited
  // there would never print its exit line, and the wait below would fail.
  ASSERT_EQ(mkfifo((tmux.Folder() / "FIFO.FON").c_str(), 0600), 0);
  std::filesystem::create_directory(tmux.Folder() / "DIR.FON");
  const struct {
    const char* arguments;
    const char* report;
  } cases[] = {
      {"x", "znakopis: X.FON: not a regular file\n"},
      {"x /i", "znakopis: X.FON: not a regular file\n"},
      {"fifo", "znakopis: FIFO.FON: not a regular file\n"},
      {"dir /i", "znakopis: DIR.FON: not a regular file\n"},
  };
  // The run number goes into both the exit mark and the error file, so neither an old screen nor
  // an old report can satisfy a later case.
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ++run;
    std::string err = "err" + std::to_string(run) + ".txt";
    tmux.Type("clear; " + TmuxHarness::Program() + " " + c.arguments + " 2>" + err + "; echo EXIT" +
              std::to_string(run) + "=$?");
    ASSERT_TRUE(tmux.WaitForText("EXIT" + std::to_string(run) + "="));
    EXPECT_TRUE(tmux.WaitForText("EXIT" + std::to_string(run) + "=1"));
    EXPECT_EQ(testing_support::ReadHostFile(tmux.Folder() / err), c.report);
  }
  // The link, the FIFO and the folder must still be what they were: saving by replacing the name
  // would have left a regular file, and writing into the folder would have left an entry.
  EXPECT_TRUE(std::filesystem::is_symlink(tmux.Folder() / "X.FON"));
  EXPECT_TRUE(std::filesystem::is_fifo(tmux.Folder() / "FIFO.FON"));
  EXPECT_TRUE(std::filesystem::is_empty(tmux.Folder() / "DIR.FON"));
}

// Two real editors on one font: the second one, started while the first
// edits, ends with one line and writes nothing; installing the font (only
// reading it) works meanwhile; once the first has ended, the font is free.
TEST(FailingFileRoad, ASecondEditorOfAFontEndsWithOneLineAndWritesNothing) {
  ZNAKOPIS_NEEDS(TmuxHarness::Available(), "tmux (package tmux) or the program is missing");
  TmuxHarness first("xterm-256color");
  TmuxHarness second("xterm-256color");
  const std::filesystem::path path = first.Folder() / "SHARED.FON";
  std::string font(4096, '\0');
  // This is the top row of glyph 66, at offset 1056. It gives the font content of its own that
  // must survive both editors.
  font[16 * 66] = '\x3C';
  testing_support::WriteHostFile(path, font);
  const std::string bin = TmuxHarness::Program();
  first.Type(bin + " shared; echo EXIT=$?");
  ASSERT_TRUE(
      first.WaitFor([](const Screen& s) { return TmuxHarness::Text(s, 1).starts_with("F10:"); }));
  first.Keys({"Space"});  // glyph 0 changed, not stored yet
  // The cursor's cell gets background 1 once the pixel under it is set. Waiting for it makes sure
  // that the first editor holds an unsaved change before the second one starts.
  ASSERT_TRUE(
      first.WaitFor([](const Screen& s) { return TmuxHarness::At(s, 9, 25).background == 1; }));

  // Each harness has its own folder, so the second shell moves into the first one's. Both then
  // open the same file, and err.txt is written there too.
  second.Type("cd " + Quoted(first.Folder().string()) + " && clear");
  second.Type(bin + " shared 2>err.txt; echo EXIT=$?");
  ASSERT_TRUE(second.WaitForText("EXIT="));
  EXPECT_TRUE(second.WaitForText("EXIT=1"));
  EXPECT_EQ(testing_support::ReadHostFile(first.Folder() / "err.txt"),
            "znakopis: SHARED.FON: open in another editor\n");
  // The file still has its old bytes: the second editor wrote nothing and the first has not stored
  // its change yet.
  EXPECT_EQ(testing_support::ReadHostFile(path), font);
  second.Type("clear; " + bin + " shared /i; echo INSTALL=$?");
  EXPECT_TRUE(second.WaitForText("INSTALL=0"));
  EXPECT_TRUE(second.WaitForText("Font SHARED.FON instalován."));

  first.Keys({"Escape"});
  ASSERT_TRUE(first.WaitFor([](const Screen& s) {
    return TmuxHarness::Text(s, 1).starts_with("Chceš opravdu skončit ?");
  }));
  first.Keys({"a"});
  ASSERT_TRUE(first.WaitForText("EXIT=0"));
  // The pixel set with Space is the leftmost of glyph 0's top row, bit 0x80 of byte 0. It is
  // stored when the first editor ends, and the other bytes stay the same.
  font[0] = '\x80';
  EXPECT_EQ(testing_support::ReadHostFile(path), font);

  second.Type("clear; " + bin + " shared; echo AGAIN=$?");
  ASSERT_TRUE(
      second.WaitFor([](const Screen& s) { return TmuxHarness::Text(s, 1).starts_with("F10:"); }));
  second.Keys({"F10"});
  // The menu must have taken F10 before the letter is sent, or the letter could be dropped. This
  // way out ends the program without "a" being sent to a quit question.
  ASSERT_TRUE(second.WaitUntilKeysTaken());
  second.Keys({"k"});  // Konec
  EXPECT_TRUE(second.WaitForText("AGAIN=0"));
}

}  // namespace
}  // namespace terminal_e2e
