// The command menu and the file commands (open, new font, copy characters,
// install) on a running editor: the font file TEST.FON in the test folder,
// opened as the start-up opens it, and scripted keys.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/EditorState.h"
#include "app/HelpScreen.h"
#include "app/MainScreen.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "tests/app/MenuBarRow.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalReport.h"
#include "tests/support/Needs.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToneCount.h"

namespace {

namespace key = platform::keys::key;
using platform::keys::BiosKey;
using testing_support::ReadHostFile;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

// A font whose glyphs all differ: row r of glyph n is (n * 7 + r * salt) mod 256.
std::string PatternFont(int salt) {
  // 256 glyphs of 16 rows make 4096 bytes. The factor 7 is odd, so row 0 alone already tells the
  // glyphs apart. Row 0 does not depend on the salt: glyph 65 starts with 455 mod 256 = 0xC7 in
  // each font, and two fonts differ from row 1 on, where salt 1 gives 0xC8 and salt 3 gives 0xCA.
  std::string font(4096, '\0');
  for (int n = 0; n < 256; ++n)
    for (int r = 0; r < 16; ++r) font[16 * n + r] = static_cast<char>((n * 7 + r * salt) & 0xFF);
  return font;
}
// Code 65 starts at byte 1040. A font text that ends inside the glyph gives a shorter result,
// which then fails the comparison, and one that ends before it makes substr throw.
std::string Glyph(const std::string& font, int code) {
  return font.substr(16 * code, 16);
}

// Puts an editor with TEST.FON open into a test folder that also holds OTHER.FON. Tests queue keys
// first, then start a routine through Run, and afterwards compare the screen, the editor's fields
// and the files on the host.
class CommandsTest : public ::testing::Test {
 protected:
  // The files must exist before the font is opened, and the font must be open before SetUpEditor
  // runs. Tests that change to another font by hand keep the same order: Close, new name, Open,
  // SetUpEditor.
  CommandsTest() {
    WriteHostFile(world.HostPath("TEST.FON"), testFont);
    WriteHostFile(world.HostPath("OTHER.FON"), otherFont);
    auto& console = world.pc.GetConsole();
    console.SelectPages(1, 1);
    // The colour is set before Clear so that the blank page starts with attribute 0x07, which the
    // menu test expects to the left and right of the bar.
    console.SetColour(7, 0);
    console.Clear();
    ed.FontFileName = "TEST.FON";
    ed.StartDir = "C:\\";
    ed.font.Open(world.pc, ed.FontFileName);
    app::SetUpEditor(ed);
  }

  // Queues the keys without running anything; they are consumed in order by the next routine that
  // waits for a key.
  void Keys(std::initializer_list<BiosKey> keys) {
    for (const auto& k : keys) world.display.AddKey(k);
  }
  void Type(const std::string& text) { world.display.AddText(text); }

  // Runs a routine; false when the script ran out while it waited for a key.
  template <typename Routine>
  bool Run(Routine routine) {
    // A script that runs dry leaves the routine at the point where it asked for the next key, and
    // the screen and the editor keep the state of that moment. Tests use the false result on
    // purpose to look at an open dialog. Other exceptions, FatalError among them, pass through.
    try {
      routine(ed);
      return true;
    } catch (const platform::machine::ScriptEnded&) {
      return false;
    }
  }

  // Moves the editor to a code and changes the top-left pixel of its glyph.
  void EditGlyphAt(int code) {
    // SelectGlyph comes first because it loads the glyph into the grid and stores an edit still
    // pending from another glyph. The pixel is then flipped in the grid directly, so neither the
    // screen nor the file shows it yet, and GlyphModified has to be set by hand to mark it as
    // pending.
    ed.CurrentCode = code;
    app::SelectGlyph(ed);
    ed.grid[0][0] ^= 1;
    ed.GlyphModified = -1;
  }
  // The glyph that must be in the file once an edit by EditGlyphAt is stored. Column 0 of the grid
  // is the highest bit of a row, so glyph 65 of testFont changes its first byte from 0xC7 to 0x47.
  std::string EditedGlyph(const std::string& font, int code) const {
    std::string glyph = Glyph(font, code);
    glyph[0] = static_cast<char>(glyph[0] ^ 0x80);
    return glyph;
  }

  // Reads the host file anew on each call, so it shows what has been written so far and not what
  // is still pending in the editor.
  std::string File(const std::string& name) const {
    return ReadHostFile(world.folder.Path() / name);
  }
  // The picture of glyph box 0 as row bytes.
  std::string GridOnScreen() const {
    std::string rows(16, '\0');
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 8; ++c) {
        // A pixel is two columns wide and its left column is sampled: row 0 runs from column 25
        // for bit 0x80 to column 39 for bit 0x01, on screen row 9. Either of the two attributes
        // counts as a set pixel.
        const int attr = world.Attr(1, 9 + r, 25 + 2 * c);
        if (attr == 0x70 || attr == 0x4C) rows[r] = static_cast<char>(rows[r] | (0x80 >> c));
      }
    return rows;
  }
  std::string Row1(int first, int last) const { return world.Text(1, 1, first, last); }
  // Every row of a page: its 80 characters followed by their 80 attributes.
  std::vector<std::string> Page(int page) const {
    // Keeping the attributes next to the characters lets a comparison of two pages notice a change
    // of colour alone.
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row)
      rows.push_back(world.Text(page, row) + testing_support::RowAttributes(world.pc, page, row));
    return rows;
  }

  // Members are built in this order and depend on it: ui refers to world.pc and ed refers to ui,
  // so neither may move above what it uses.
  const std::string testFont = PatternFont(1);
  const std::string otherFont = PatternFont(3);
  TestWorld world;
  textui::Toolkit ui{world.pc, "", ""};
  app::EditorState ed{ui};
};

TEST_F(CommandsTest, MenuLettersChooseTheirCommandAndTheBarIsRepainted) {
  // MenuChoice is set to openOn before the menu starts; choice is the value it must have when the
  // menu returns.
  struct Case {
    int openOn;
    std::vector<BiosKey> keys;
    int choice;
  };
  // The search for a letter starts behind the current item, so K gives 5 from item 1 but 1 from
  // item 6. In the cyclic case Left goes from 2 to 1 and then wraps to 6. The trailing Esc keys
  // leave the copy dialog or the help that the choice opened; without them the script would run
  // out and Run would return false.
  const std::vector<Case> cases = {
      {1, {key::Char('K')}, 5},             // the next K after "Kopie" is "Konec"
      {4, {key::Char('k')}, 5},             // small letters too
      {6, {key::Char('K'), key::kEsc}, 1},  // from "Pomoc" the search wraps to "Kopie"
      {3, {key::kEsc}, 1},                  // Esc runs nothing and reopens on "Kopie"
      {2, {key::kLeft, key::kLeft, key::kEnter, key::kEsc}, 6},  // cyclic: Pomoc, then help
      {1, {key::Char('p'), key::kEsc}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openOn);
    ed.MenuChoice = c.openOn;
    for (const auto& k : c.keys) world.display.AddKey(k);
    ASSERT_TRUE(Run(app::RunCommandMenu));
    EXPECT_EQ(ed.MenuChoice, c.choice);
    EXPECT_EQ(world.pc.VisiblePage(), 1);
    EXPECT_EQ(world.Text(1, 1), app_test::MenuBarRow("F10:"));
    EXPECT_EQ(world.Attr(1, 1, 1), 0x07);
    // Column 63 is the last one checked in the bar's colour and column 64 must already have the
    // normal one, which pins down the right end of the bar.
    for (int column : {6, 16, 26, 36, 46, 56, 63}) EXPECT_EQ(world.Attr(1, 1, column), 0x70);
    EXPECT_EQ(world.Attr(1, 1, 64), 0x07);
  }
}

TEST_F(CommandsTest, InstallStoresAPendingGlyphFirst) {
  // Both passes use the same editor. The first installs an unchanged font with a capital Z, the
  // second has an edit pending and uses the small letter.
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    if (edited) EditGlyphAt(65);
    Keys({key::Char(edited ? 'z' : 'Z')});
    ASSERT_TRUE(Run(app::RunCommandMenu));
    EXPECT_EQ(ed.MenuChoice, 4);
    EXPECT_EQ(ed.GlyphModified, 0);
    const std::string file = File("TEST.FON");
    EXPECT_EQ(Glyph(file, 65), edited ? EditedGlyph(testFont, 65) : Glyph(testFont, 65));
    // Font memory gives each glyph 32 bytes where the file has 16, so glyph 65 is at 2080 there
    // and at 1040 in the file. Comparing with the file as just written shows that the edited glyph
    // was stored before the font was loaded.
    for (int code : {0, 65, 255})
      for (int r = 0; r < 16; ++r)
        EXPECT_EQ(world.pc.FontMemory()[32 * code + r],
                  static_cast<std::uint8_t>(file[16 * code + r]));
  }
}

TEST_F(CommandsTest, QuitLeavesAPendingGlyphUnwritten) {
  // The edit stays in the grid, so the file must still equal testFont byte for byte after the menu
  // has returned with 5.
  EditGlyphAt(66);
  Keys({key::Char('k')});
  ASSERT_TRUE(Run(app::RunCommandMenu));
  EXPECT_EQ(ed.MenuChoice, 5);
  EXPECT_EQ(File("TEST.FON"), testFont);
}

TEST_F(CommandsTest, OpenSwitchesToTheChosenFileAfterStoringThePendingGlyph) {
  // A pattern of its own, so that the glyph on screen can be told from those of TEST.FON and
  // OTHER.FON.
  const std::string fontsFont = PatternFont(5);
  WriteHostFile(world.HostPath("Fonts/second.fon"), fontsFont);
  EditGlyphAt(65);
  // Root of C: lists the drive entry, FONTS, other.fon, test.fon.
  Keys({key::Char('o'), key::kDown, key::kEnter, key::kDown, key::kEnter});
  ASSERT_TRUE(Run(app::RunCommandMenu));

  EXPECT_EQ(Glyph(File("TEST.FON"), 65), EditedGlyph(testFont, 65));
  // The selection yields a full DOS path in capitals whatever the host name looks like, and the
  // three file names must agree after a successful switch. StartDir follows to the folder of the
  // chosen file.
  EXPECT_EQ(ed.OpenFileName, "C:\\FONTS\\SECOND.FON");
  EXPECT_EQ(ed.FontFileName, "C:\\FONTS\\SECOND.FON");
  EXPECT_EQ(ed.CopySourceName, "C:\\FONTS\\SECOND.FON");
  EXPECT_EQ(ed.StartDir, "C:\\FONTS");
  EXPECT_EQ(ed.GlyphModified, 0);
  // The code under edit survives the switch: glyph 65 is shown again, now from the new font.
  EXPECT_EQ(GridOnScreen(), Glyph(fontsFont, 65));
  // The panel's name field has 21 columns, so the 19 characters of this path are followed by two
  // blanks that wipe a longer old name.
  EXPECT_EQ(world.Text(1, 10, 60, 80), "C:\\FONTS\\SECOND.FON  ");
  EXPECT_EQ(world.pc.VisiblePage(), 1);
  EXPECT_EQ(world.Text(2, 5), std::string(80, ' '));
  EXPECT_EQ(File("Fonts/second.fon"), fontsFont);
}

TEST_F(CommandsTest, TheFontSelectionDialogFillsPageTwo) {
  // With a single key the script ends while the dialog waits, which leaves page 2 visible for the
  // checks below.
  Keys({key::Char('o')});
  EXPECT_FALSE(Run(app::RunCommandMenu));
  EXPECT_EQ(world.pc.VisiblePage(), 2);
  const std::string title = app::DialogTitleLine();
  // The next check relies on this length: 10 blanks, 59 characters and 11 blanks fill the 80
  // columns.
  ASSERT_EQ(title.size(), 59u);
  EXPECT_EQ(world.Text(2, 1), std::string(10, ' ') + title + std::string(11, ' '));
  EXPECT_EQ(world.Attr(2, 1, 1), 0x3E);
  EXPECT_EQ(world.Text(2, 2), std::string(80, '\xB0'));
  EXPECT_EQ(world.Text(2, 25), std::string(80, '\xB0'));
  EXPECT_EQ(world.Text(2, 5, 26, 38), " Vyber font: ");
  EXPECT_EQ(world.Text(2, 7, 23, 34), "other.fon   ");
}

TEST_F(CommandsTest, EscInTheFontSelectionKeepsTheOpenFont) {
  EditGlyphAt(65);
  // The snapshot is taken after the edit, but the flipped pixel exists in the grid and not on the
  // screen. If page 1 were redrawn from the grid, the pixel would appear and the comparison would
  // fail.
  const std::vector<std::string> editorScreen = Page(1);
  Keys({key::Char('o'), key::kEsc});
  ASSERT_TRUE(Run(app::RunCommandMenu));
  EXPECT_EQ(Page(1), editorScreen);  // page 1 comes back as it was, without a redraw
  EXPECT_EQ(Page(2), std::vector<std::string>(25, std::string(80, ' ') + std::string(80, '\x07')));
  EXPECT_EQ(ed.FontFileName, "TEST.FON");
  EXPECT_EQ(ed.OpenFileName, "TEST.FON");
  EXPECT_EQ(ed.GlyphModified, -1);
  EXPECT_EQ(File("TEST.FON"), testFont);
}

TEST_F(CommandsTest, SwitchingReopensOnlyForADifferentNameText) {
  struct Case {
    std::string name;
    bool reopened;
  };
  // The names are compared as text, not as files. TEST.FON equals the open name, so nothing is
  // stored or reopened; C:\TEST.FON leads to the same file but differs as text, so the pending
  // glyph is stored and the font opened again.
  for (const Case& c : {Case{"TEST.FON", false}, Case{"C:\\TEST.FON", true}}) {
    SCOPED_TRACE(c.name);
    EditGlyphAt(70);
    ed.FontFileName = c.name;
    app::SwitchFontFile(ed);
    EXPECT_EQ(ed.GlyphModified, c.reopened ? 0 : -1);
    EXPECT_EQ(Glyph(File("TEST.FON"), 70),
              c.reopened ? EditedGlyph(testFont, 70) : Glyph(testFont, 70));
    // Without a reopening the screen still shows the unedited glyph, because the flip was made in
    // the grid without drawing it.
    EXPECT_EQ(GridOnScreen(), c.reopened ? EditedGlyph(testFont, 70) : Glyph(testFont, 70));
    ed.grid[0][0] ^= 1;  // undo the edit on the grid for the next case
    // With the flag left at -1, the SelectGlyph call in the next case would store the glyph first
    // and spoil the file that is restored below.
    ed.GlyphModified = 0;
    WriteHostFile(world.HostPath("TEST.FON"), testFont);
  }
}

TEST_F(CommandsTest, ThePanelShowsTheEndOfALongFileName) {
  // The folders have to exist beforehand, since opening a font creates a missing file but not a
  // missing folder.
  std::filesystem::create_directories(world.folder.Path() / "FONTS" / "SUBDIR1" / "SUBDIR2");
  struct Case {
    std::string name;
    std::string shown;
  };
  const std::string name30 = "C:\\FONTS\\SUBDIR1\\SUBDIR2\\X.FON";
  const std::string name21 = "C:\\FONTS\\ABCDEFGH.FON";
  ASSERT_EQ(name30.size(), 30u);
  ASSERT_EQ(name21.size(), 21u);
  // The field holds 21 characters. A name of 30 is shown as two marks and its last 19 characters,
  // from index 11 on; a name of exactly 21 fits and gets no marks.
  for (const Case& c : {Case{name30, "\x11\x11" + name30.substr(11)}, Case{name21, name21}}) {
    ed.FontFileName = c.name;
    app::SwitchFontFile(ed);
    EXPECT_EQ(world.Text(1, 10, 60, 80), c.shown);
  }
}

TEST_F(CommandsTest, ANameTheFileSystemRefusesEndsTheProgramAndLosesNothing) {
  EditGlyphAt(65);
  ed.FontFileName = "C:\\NOPE\\NEW.FON";
  // The folder NOPE is missing, so the new font can be neither opened nor created. The pending
  // glyph must be in the old font by then, which requires storing it before the new name is tried.
  EXPECT_THROW(app::SwitchFontFile(ed), platform::machine::FatalError);
  EXPECT_EQ(Glyph(File("TEST.FON"), 65), EditedGlyph(testFont, 65));
  EXPECT_FALSE(std::filesystem::exists(world.folder.Path() / "NOPE"));
}

TEST_F(CommandsTest, AWriteProtectedFontEndsTheProgramWithItsNameAndLosesNothing) {
  EditGlyphAt(66);
  const std::filesystem::path locked = world.folder.Path() / "LOCKED.FON";
  WriteHostFile(locked, otherFont);
  // The font under edit is opened for writing, so a read-only file is refused here, while the copy
  // test further down accepts one as a source.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  ed.FontFileName = "LOCKED.FON";
  ASSERT_EQ(testing_support::FatalReport([&] { app::SwitchFontFile(ed); }),
            "LOCKED.FON: Permission denied");
  EXPECT_EQ(Glyph(File("TEST.FON"), 66), EditedGlyph(testFont, 66));
  EXPECT_EQ(File("LOCKED.FON"), otherFont);
}

// Otevři and Nový on a font that another editor holds: the refusal tone, and
// the editor goes on with its own font, the pending glyph stored in it.
TEST_F(CommandsTest, AFontAnotherEditorHoldsIsRefusedAndTheOpenFontStays) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no advisory locks (flock)");
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
  };
  // Root of C: lists the drive entry, other.fon, test.fon.
  const Case cases[] = {
      {"Otevri", {key::Char('o'), key::kDown, key::kEnter}},
      {"Novy",
       {key::Char('n'), key::Char('o'), key::Char('t'), key::Char('h'), key::Char('e'),
        key::Char('r'), key::kEnter}},
  };
  // An flock lock belongs to the open file description, so this separate open conflicts with the
  // editor's own even within one process. LOCK_NB makes the test fail instead of hang if the lock
  // is already taken. The descriptor must stay open through the loop, as closing it gives up the
  // lock.
  const int other = open(world.HostPath("OTHER.FON").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditGlyphAt(65);
    // Tones add up over the cases, so the test checks that exactly one has been added.
    const int tonesBefore = testing_support::RefusalTones(world.display);
    for (const auto& k : c.keys) world.display.AddKey(k);
    ASSERT_TRUE(Run(app::RunCommandMenu));
    EXPECT_EQ(testing_support::RefusalTones(world.display), tonesBefore + 1);
    EXPECT_EQ(ed.OpenFileName, "TEST.FON");
    EXPECT_EQ(ed.FontFileName, "TEST.FON");
    EXPECT_EQ(ed.CopySourceName, "TEST.FON");
    // The pending glyph is stored before the other font is tried, so it is in the file even though
    // the switch was refused.
    EXPECT_EQ(Glyph(File("TEST.FON"), 65), EditedGlyph(testFont, 65));
    EXPECT_EQ(File("OTHER.FON"), otherFont);
    EXPECT_EQ(world.Text(1, 10, 60, 80), "TEST.FON" + std::string(13, ' '));
    // The editor goes on in its own font: a change there is stored there.
    EditGlyphAt(66);
    // The install command serves here as a way to store the pending glyph of the font that stayed
    // open.
    Keys({key::Char('z')});
    ASSERT_TRUE(Run(app::RunCommandMenu));
    EXPECT_EQ(Glyph(File("TEST.FON"), 66), EditedGlyph(testFont, 66));
    // The next case flips the same pixel again; starting from an already edited file, the flip
    // would restore the old glyph instead of producing the expected one.
    WriteHostFile(world.HostPath("TEST.FON"), testFont);
  }
  close(other);
  // Once the other editor is gone, the same font opens.
  Keys({key::Char('o'), key::kDown, key::kEnter});
  ASSERT_TRUE(Run(app::RunCommandMenu));
  EXPECT_EQ(ed.OpenFileName, "C:\\OTHER.FON");
}

TEST_F(CommandsTest, NewFontAsksForANameOnRowOne) {
  // The letter shows that the field turns small letters into capitals; after it the script ends
  // with the prompt still on the screen.
  Keys({key::Char('n'), key::Char('a')});
  EXPECT_FALSE(Run(app::RunCommandMenu));
  EXPECT_EQ(Row1(1, 22), std::string("Založení nového fontu:"_cp));
  EXPECT_EQ(Row1(23, 23), " ");
  // The name field is 8 columns wide, the longest base name DOS allows.
  EXPECT_EQ(Row1(24, 31), "A       ");
  EXPECT_EQ(Row1(32, 48), std::string("  ( zadej název )"_cp));
  EXPECT_EQ(Row1(49, 80), std::string(32, ' '));
}

TEST_F(CommandsTest, NewFontOpensOrCreatesNameDotFonInTheCurrentDirectory) {
  // Shorter than a whole font on purpose: opening it must keep its 100 bytes and append 3996
  // zeros.
  WriteHostFile(world.HostPath("SHORT.FON"), std::string(100, '\x11'));
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;  // after the menu letter
    std::string openName;       // "" when nothing is opened
    std::string expectedFile;
  };
  const std::string zeros(4096, '\0');
  const std::vector<Case> cases = {
      {"typed in small letters",
       {key::Char('a'), key::Char('b'), key::Char('c'), key::kEnter},
       "ABC.FON",
       zeros},
      {"only the part before a blank",
       {key::Char('x'), key::Char('y'), key::kRight, key::Char('z'), key::kEnter},
       "XY.FON",
       zeros},
      {"a minus sign, a full stop or a blank cannot be typed",
       {key::Char('m'), key::Char('-'), key::Char('.'), key::Char(' '), key::Char('n'),
        key::kEnter},
       "MN.FON",
       zeros},
      {"a ninth character goes to the first position",
       {key::Char('a'), key::Char('b'), key::Char('c'), key::Char('d'), key::Char('e'),
        key::Char('f'), key::Char('g'), key::Char('h'), key::Char('i'), key::kEnter},
       "IABCDEFG.FON",
       zeros},
      {"an existing file is opened unchanged and brought to 4096 bytes",
       {key::Char('s'), key::Char('h'), key::Char('o'), key::Char('r'), key::Char('t'),
        key::kEnter},
       "SHORT.FON",
       std::string(100, '\x11') + std::string(3996, '\0')},
      {"Esc", {key::Char('q'), key::kEsc}, "", ""},
      {"an empty name", {key::kEnter}, "", ""},
  };
  // The cases run in one editor, so the font opened by one is the open font of the next. That is
  // why the name to be kept is read again for each case; for the last two it is SHORT.FON.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ed.OpenFileName;
    world.display.AddKey(key::Char('n'));
    for (const auto& k : c.keys) world.display.AddKey(k);
    ASSERT_TRUE(Run(app::RunCommandMenu));
    EXPECT_EQ(ed.MenuChoice, 3);
    if (c.openName.empty()) {
      EXPECT_EQ(ed.OpenFileName, before);
      EXPECT_FALSE(std::filesystem::exists(world.HostPath("Q.FON")));
      continue;
    }
    EXPECT_EQ(ed.OpenFileName, c.openName);
    EXPECT_EQ(ed.CopySourceName, c.openName);
    EXPECT_EQ(File(c.openName), c.expectedFile);
    EXPECT_EQ(GridOnScreen(), Glyph(c.expectedFile, ed.CurrentCode));
    EXPECT_EQ(world.Text(1, 10, 60, 80), c.openName + std::string(21 - c.openName.size(), ' '));
  }
}

// TEST typed into the field becomes TEST.FON, the very text of the open name, so no switch takes
// place and the edit remains pending instead of being stored.
TEST_F(CommandsTest, NewFontWithTheOpenNameDoesNothing) {
  EditGlyphAt(65);
  Keys({key::Char('n'), key::Char('t'), key::Char('e'), key::Char('s'), key::Char('t'),
        key::kEnter});
  ASSERT_TRUE(Run(app::RunCommandMenu));
  EXPECT_EQ(ed.GlyphModified, -1);
  EXPECT_EQ(File("TEST.FON"), testFont);
}

// The copy dialog: starting on "Zkopíruj", Down moves to the count field,
// the code field and "Ze souboru:"; in a field the first digit replaces the
// old text.
TEST_F(CommandsTest, CopyDialogRowShowsItsFourElements) {
  // No keys are queued, so the dialog is seen in its starting state: count 1, the code under edit
  // as source code, and the open font as source.
  ed.CurrentCode = 65;
  app::SelectGlyph(ed);
  EXPECT_FALSE(Run(app::CopyCharacters));
  EXPECT_EQ(Row1(1, 10), "\x10" + std::string("Zkopíruj"_cp) + "\x11");
  EXPECT_EQ(world.Attr(1, 1, 2), 0x3E);
  EXPECT_EQ(Row1(11, 15), " 1   ");
  EXPECT_EQ(world.Attr(1, 1, 12), 0x3E);
  EXPECT_EQ(Row1(16, 29), "znak\x96" + std::string(" od kódu "_cp));
  EXPECT_EQ(Row1(30, 32), "65 ");
  EXPECT_EQ(Row1(34, 46), std::string(" Ze souboru: "_cp));
  EXPECT_EQ(world.Attr(1, 1, 35), 0x70);
  EXPECT_EQ(Row1(48, 80), "TEST.FON" + std::string(25, ' '));
}

TEST_F(CommandsTest, AMissingCopySourceIsCreatedAndGivesBlankGlyphs) {
  // Unlike a name in a missing folder, this one can be created, as a font of 4096 zero bytes. With
  // the starting values one blank glyph is copied over glyph 66 and the other 255 stay as they
  // were.
  ed.CopySourceName = "GONE.FON";
  ed.CurrentCode = 66;
  app::SelectGlyph(ed);
  Keys({key::kEnter});  // "Zkopíruj": one glyph from code 66 of GONE.FON
  EXPECT_TRUE(Run(app::CopyCharacters));
  EXPECT_EQ(File("GONE.FON"), std::string(4096, '\0'));
  std::string expected = testFont;
  expected.replace(16 * 66, 16, std::string(16, '\0'));
  EXPECT_EQ(File("TEST.FON"), expected);
}

TEST_F(CommandsTest, CopyShowsTheSourceNameShortened) {
  struct Case {
    std::string source;
    std::string shown;  // columns 48..80
  };
  // The field from column 48 to 80 has 33 places. The name of 40 characters is shown as two marks,
  // its last 16 characters and 15 blanks; the one of 34 loses its last two characters and gets no
  // marks. Neither file needs to exist, because the script ends before a copy starts.
  const std::string name40 = "C:\\" + std::string(33, 'A') + ".FON";
  const std::string name34 = "C:\\" + std::string(27, 'B') + ".FON";
  ASSERT_EQ(name40.size(), 40u);
  ASSERT_EQ(name34.size(), 34u);
  for (const Case& c : {Case{name40, "\x11\x11" + name40.substr(24) + std::string(15, ' ')},
                        Case{name34, name34.substr(0, 32) + " "}}) {
    ed.CopySourceName = c.source;
    EXPECT_FALSE(Run(app::CopyCharacters));
    EXPECT_EQ(Row1(48, 80), c.shown);
  }
}

TEST_F(CommandsTest, CopyWritesTheRunAtTheCodeUnderEdit) {
  WriteHostFile(world.HostPath("SHORT.FON"), std::string(100, '\xFF'));
  const std::string lockedFont = PatternFont(9);
  WriteHostFile(world.HostPath("LOCKED.FON"), lockedFont);
  std::filesystem::permissions(world.HostPath("LOCKED.FON"), std::filesystem::perms::owner_read);
  struct Case {
    const char* what;
    int currentCode;
    std::string count, code;  // typed; "" keeps the field's start value
    std::string source;       // typed prefix in the file dialog; "" keeps TEST.FON
    bool editFirst;
    std::vector<std::pair<int, std::string>> expected;  // code -> glyph in TEST.FON
  };
  const std::string& t = testFont;
  const std::string& o = otherFont;
  // The 100 bytes end inside glyph 6, which covers bytes 96 to 111: it has four rows of 0xFF and
  // twelve of zero, and glyph 7 is blank.
  std::string shortExtended = std::string(100, '\xFF') + std::string(3996, '\0');
  // A run stops at code 255 on either side: 20 glyphs from 250 are cut to six and fill 10 to 15,
  // and ten glyphs written at 250 are cut to six as well. In the overlapping case 65..74 go to
  // 70..79, and glyph 79 must be the original 74, not the copy of 69 already written there. In the
  // pending case the edited 66 arrives at 67 while 66 itself is overwritten by 65.
  const std::vector<Case> cases = {
      {"default: the glyph onto itself", 65, "", "", "", false, {{65, Glyph(t, 65)}}},
      {"three glyphs of another font",
       10,
       "3",
       "250",
       "o",
       false,
       {{9, Glyph(t, 9)}, {10, Glyph(o, 250)}, {12, Glyph(o, 252)}, {13, Glyph(t, 13)}}},
      {"the source run ends at 255",
       10,
       "20",
       "250",
       "o",
       false,
       {{10, Glyph(o, 250)}, {15, Glyph(o, 255)}, {16, Glyph(t, 16)}}},
      {"overlapping runs in one font",
       70,
       "10",
       "65",
       "",
       false,
       {{70, Glyph(t, 65)}, {79, Glyph(t, 74)}, {80, Glyph(t, 80)}}},
      {"the destination run ends at 255",
       250,
       "10",
       "0",
       "",
       false,
       {{249, Glyph(t, 249)}, {250, Glyph(t, 0)}, {255, Glyph(t, 5)}}},
      {"a pending edit is stored before the copy",
       66,
       "2",
       "65",
       "",
       true,
       {{66, Glyph(t, 65)}, {67, EditedGlyph(t, 66)}}},
      {"a short source is extended first",
       6,
       "2",
       "6",
       "s",
       false,
       {{6, Glyph(shortExtended, 6)}, {7, Glyph(shortExtended, 7)}}},
      {"count 0 copies nothing", 40, "0", "41", "", false, {{40, Glyph(t, 40)}}},
      {"a write-protected source is only read",
       20,
       "2",
       "100",
       "l",
       false,
       {{20, Glyph(lockedFont, 100)}, {21, Glyph(lockedFont, 101)}, {22, Glyph(t, 22)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The earlier case has changed the font and possibly the source, so both are put back before a
    // glyph is selected.
    WriteHostFile(world.HostPath("TEST.FON"), testFont);
    ed.CopySourceName = ed.OpenFileName;
    if (c.editFirst) {
      EditGlyphAt(c.currentCode);
    } else {
      ed.CurrentCode = c.currentCode;
      app::SelectGlyph(ed);
    }
    // Down walks through count, code and source. With a source to choose, Enter opens the file
    // dialog, the typed prefix finds the file and the second Enter takes it, which leads back to
    // the copy button. Otherwise one more Down wraps round to that button. The final Enter starts
    // the copy.
    Keys({key::kDown});
    if (!c.count.empty()) Type(c.count);
    Keys({key::kDown});
    if (!c.code.empty()) Type(c.code);
    Keys({key::kDown});
    if (!c.source.empty()) {
      Keys({key::kEnter});
      Type(c.source);
      Keys({key::kEnter});
    } else {
      Keys({key::kDown});
    }
    Keys({key::kEnter});
    ASSERT_TRUE(Run(app::CopyCharacters));

    const std::string file = File("TEST.FON");
    EXPECT_EQ(file.size(), 4096u);
    for (const auto& [code, glyph] : c.expected) EXPECT_EQ(Glyph(file, code), glyph) << code;
    EXPECT_EQ(ed.GlyphModified, 0);
    EXPECT_EQ(ed.OpenFileName, "TEST.FON");
    EXPECT_EQ(ed.FontFileName, "TEST.FON");
    // The glyph under edit is the first one overwritten, so the grid has to be loaded again from
    // the file after the copy.
    EXPECT_EQ(GridOnScreen(), Glyph(file, c.currentCode));
    if (c.source == "s") {
      EXPECT_EQ(File("SHORT.FON"), shortExtended);
    }
    if (c.source == "l") {
      EXPECT_EQ(File("LOCKED.FON"), lockedFont);
    }
  }
}

TEST_F(CommandsTest, CopyLandsInTheFontUnderEditWhenAnotherNameHasTheSameCp852Form) {
  // Both host names come out as the same CP852 bytes; the second is ~2.FON.
  const std::string china = "\xE4\xB8\xAD\xE5\x9B\xBD.fon";
  const std::string japan = "\xE6\x97\xA5\xE6\x9C\xAC.fon";
  WriteHostFile(world.HostPath(china), otherFont);
  WriteHostFile(world.HostPath(japan), testFont);
  // The fixture has TEST.FON open, so it is closed before the editor is set up again under the
  // alias.
  ed.font.Close();
  ed.FontFileName = "~2.FON";
  ed.font.Open(world.pc, ed.FontFileName);
  app::SetUpEditor(ed);
  ed.CopySourceName = ed.OpenFileName;
  // The pending edit is stored first, which changes the folder; the copy then
  // reopens the font by its alias.
  EditGlyphAt(66);
  // Two steps down reach the code field and two up return to the copy button. The count keeps its
  // starting value 1, so glyph 66 is replaced and glyph 67 must stay as it was.
  Keys({key::kDown, key::kDown});
  Type("65");
  Keys({key::kUp, key::kUp, key::kEnter});
  ASSERT_TRUE(Run(app::CopyCharacters));
  EXPECT_EQ(File(china), otherFont);
  const std::string font = File(japan);
  EXPECT_EQ(Glyph(font, 66), Glyph(testFont, 65));
  EXPECT_EQ(Glyph(font, 67), Glyph(testFont, 67));
}

// Another program gives the name the font was opened under to a file of its
// own while the editor runs: a real file under the alias, or a new file in
// the font's place as cp --remove-destination and rsync (a temporary file
// renamed over it) make one. Kopie and every edit after it still go into the
// file that was opened, which stays locked; the other program's file is left
// as it was. KEPT.FON, a second name of the opened file, shows what it holds.
TEST_F(CommandsTest, CopyAndLaterEditsStayInTheOpenedFileWhenAnotherProgramTakesItsName) {
  ZNAKOPIS_PLATFORM_NEEDS(!testing_support::kInBrowser,
                          "the browser has no hard links, nor other programs to run");
  struct Case {
    const char* what;
    std::string hostName;  // the font's own host name
    std::string openedAs;  // the DOS name it is opened under
    std::string command;   // the other program, in the test folder
    std::string taken;     // the host name that then leads to the other program's file
  };
  const Case cases[] = {
      {"a real file under the alias", "longfontname.fon", "LONGFO~1.FON",
       "cp other.new LONGFO~1.FON", "LONGFO~1.FON"},
      {"cp --remove-destination", "X.FON", "X.FON", "cp --remove-destination other.new X.FON",
       "X.FON"},
      {"a temporary file renamed over it", "X.FON", "X.FON",
       "cp other.new .x.tmp && mv .x.tmp X.FON", "X.FON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left behind; creating the hard link would fail if KEPT.FON still
    // existed.
    for (const char* name : {"KEPT.FON", "X.FON", "LONGFO~1.FON", "longfontname.fon"})
      std::filesystem::remove(world.HostPath(name));
    WriteHostFile(world.HostPath(c.hostName), testFont);
    // A hard link leads to the file itself and not to its name, so KEPT.FON still reaches the
    // opened file after the other program has taken the name over.
    std::filesystem::create_hard_link(world.HostPath(c.hostName), world.HostPath("KEPT.FON"));
    WriteHostFile(world.HostPath("other.new"), otherFont);
    ed.font.Close();
    ed.FontFileName = c.openedAs;
    ed.font.Open(world.pc, ed.FontFileName);
    app::SetUpEditor(ed);

    // Runs after the font has been opened and is waited for, so the name already leads elsewhere
    // when the first edit is stored.
    const testing_support::Finished other = testing_support::RunToEnd(
        {.command = {"/bin/sh", "-c", c.command}, .folder = world.folder.Path()});
    ASSERT_EQ(other.status, 0) << other.err;

    // Three kinds of write follow the takeover: glyph 60 is stored by moving on to 65, glyph 65 is
    // overwritten by the copy of 70, and glyph 80 is stored after the copy, which shows that the
    // copy has not left the editor on the other file.
    EditGlyphAt(60);
    EditGlyphAt(65);  // stores the edit of 60
    Keys({key::kDown, key::kDown});
    Type("70");
    Keys({key::kUp, key::kUp, key::kEnter});
    ASSERT_TRUE(Run(app::CopyCharacters));
    EXPECT_EQ(GridOnScreen(), Glyph(testFont, 70));
    EditGlyphAt(80);
    app::StoreGlyphIfModified(ed);

    const std::string kept = File("KEPT.FON");
    EXPECT_EQ(Glyph(kept, 60), EditedGlyph(testFont, 60));
    EXPECT_EQ(Glyph(kept, 65), Glyph(testFont, 70));
    EXPECT_EQ(Glyph(kept, 80), EditedGlyph(testFont, 80));
    EXPECT_TRUE(File(c.taken) == otherFont) << c.taken << " changed";
    // The opened file is still locked against a second editor; the other
    // program's file is not.
    for (const auto& [name, locked] : {std::pair{"KEPT.FON", true}, {c.taken.c_str(), false}}) {
      const int fd = open(world.HostPath(name).c_str(), O_RDONLY | O_CLOEXEC);
      // A refused lock means that somebody holds the file. The lock belongs to the file and not to
      // the name, so the editor's lock is met through KEPT.FON as well. Where the lock is granted,
      // close gives it up again.
      EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB) != 0, locked) << name;
      close(fd);
    }
  }
}

TEST_F(CommandsTest, CopyRefusesACodeAbove255) {
  ed.CurrentCode = 65;
  app::SelectGlyph(ed);
  // The code field accepts 300; it is refused when the copy is started. The x at the end answers
  // the message, and ScriptUsedUp confirms that it was consumed.
  Keys({key::kDown, key::kDown});
  Type("300");
  Keys({key::kUp, key::kUp, key::kEnter, key::Char('x')});
  ASSERT_TRUE(Run(app::CopyCharacters));  // any key ends the dialog under the message
  EXPECT_TRUE(world.display.ScriptUsedUp());
  EXPECT_FALSE(world.pc.CursorVisible());
  EXPECT_TRUE(ed.font.IsOpen());
  const std::string message{"Ascii kód 300 neexistuje ! (stiskni cokoliv)"_cp};
  EXPECT_EQ(world.Text(1, 1), message + std::string(80 - message.size(), ' '));
  EXPECT_EQ(world.Attr(1, 1, 1), 0x0C);
  EXPECT_EQ(world.Attr(1, 1, 80), 0x0C);
  // Checked with ASSERT because calling back() on an empty list is undefined.
  ASSERT_FALSE(world.display.Tones().empty());
  EXPECT_EQ(world.display.Tones().back().hertz, 5000);
  EXPECT_EQ(File("TEST.FON"), testFont);
}

TEST_F(CommandsTest, EscInTheSourceSelectionKeepsTheSource) {
  // Up from the copy button wraps round to the source element, where Enter opens the file dialog
  // and Esc leaves it. The mark in column 1 then shows that the copy button is selected again.
  Keys({key::kUp, key::kEnter, key::kEsc});
  EXPECT_FALSE(Run(app::CopyCharacters));  // back on "Zkopíruj", waiting
  EXPECT_EQ(ed.CopySourceName, "TEST.FON");
  EXPECT_EQ(ed.FontFileName, "TEST.FON");
  EXPECT_EQ(world.pc.VisiblePage(), 1);
  EXPECT_EQ(Row1(1, 1), "\x10");
  EXPECT_EQ(Row1(48, 80), "TEST.FON" + std::string(25, ' '));
}

TEST_F(CommandsTest, AChosenSourceIsShownAndOfferedUntilAnotherFontIsOpened) {
  // The letter o finds other.fon in the list. Choosing a source changes CopySourceName alone; the
  // font under edit keeps its name.
  Keys({key::kUp, key::kEnter, key::Char('o'), key::kEnter});
  EXPECT_FALSE(Run(app::CopyCharacters));
  EXPECT_EQ(ed.CopySourceName, "C:\\OTHER.FON");
  EXPECT_EQ(ed.FontFileName, "TEST.FON");
  EXPECT_EQ(Row1(48, 80), "C:\\OTHER.FON" + std::string(21, ' '));
}

TEST_F(CommandsTest, AMissingCopySourceEndsTheProgramAndLosesNothing) {
  EditGlyphAt(65);
  ed.CopySourceName = "C:\\NOPE\\SOURCE.FON";
  Keys({key::kEnter});
  // The source cannot be created either, since its folder is missing. The pending glyph is stored
  // before the source is opened, so it is in the file when the error ends the copy.
  EXPECT_THROW(app::CopyCharacters(ed), platform::machine::FatalError);
  EXPECT_EQ(Glyph(File("TEST.FON"), 65), EditedGlyph(testFont, 65));
  EXPECT_EQ(File("TEST.FON").size(), 4096u);
}

}  // namespace
