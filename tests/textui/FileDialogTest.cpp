// The file dialog driven by scripted keys over a small tree on C: and a second
// hard disk D:, with a diskette drive A: that holds no diskette.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "tests/support/TestWorld.h"
#include "textui/FileDialog.h"

namespace {

namespace key = platform::keys::key;
using platform::keys::BiosKey;
using testing_support::TempFolder;
using testing_support::TestWorld;
using testing_support::WriteHostFile;

const std::string kDriveEntry = "\x56\x98\x62\x88\x72\x20\x44\x69\x73\x6B\x96\x3E";
constexpr int kListAttr = 0x1E;  // yellow on blue
constexpr int kPathAttr = 0x5E;  // yellow on magenta

std::string Entry(const std::string& name) {
  return name + std::string(12 - name.size(), ' ');
}
std::string Line40(const std::string& text) {
  return text + std::string(40 - text.size(), ' ');
}

// The dialog at row 5, column 20, on page 2, as the editor opens it.
class FileDialogTest : public ::testing::Test {
 protected:
  FileDialogTest() {
    const auto& c = world.folder.Path();
    WriteHostFile(c / "root.fon", "r");
    WriteHostFile(c / "README.TXT", "t");
    WriteHostFile(c / "Fonts" / "Cesky.FON", "c");
    WriteHostFile(c / "Fonts" / "latin.fon", "l");
    WriteHostFile(c / "Fonts" / "Long-Name-Font.fon", "n");
    WriteHostFile(c / "Fonts" / "notes.txt", "x");
    WriteHostFile(c / "Fonts" / "old" / "a.fon", "a");
    WriteHostFile(driveD.Path() / "dfont.fon", "d");
    WriteHostFile(driveD.Path() / "Sub" / "keep", "");
    world.pc.GetConsole().SelectPages(2, 2);
  }

  void Keys(std::initializer_list<BiosKey> keys) {
    for (const auto& k : keys) world.display.AddKey(k);
  }

  // Runs the dialog; false when the script ran out while it waited for a key.
  bool Run(const std::string& directory, const std::string& options = "    u") {
    args = {.directory = directory,
            .pattern = "*.fon",
            .row = 5,
            .column = 20,
            .options = options,
            .title = " Vyber font: "};
    try {
      result = textui::FileDialog(ui, args);
      return true;
    } catch (const platform::machine::ScriptEnded&) {
      return false;
    }
  }

  std::string Text(int row, int first, int last) const { return world.Text(2, row, first, last); }
  // Item text of the file list's slot s (rows 6..15, columns 23..34).
  std::string Slot(int s) const { return Text(6 + s, 23, 34); }
  std::string PathLine() const { return Text(20, 22, 61); }

  TempFolder driveD;
  TestWorld world{",A=/nonexistent/diskette,D=" + driveD.Path().string()};
  textui::Toolkit ui{world.pc, "", ""};
  textui::FileDialogArgs args;
  std::string result = "unset";
};

TEST_F(FileDialogTest, DrawsBothBoxesWithTheirColoursAndListsTheRoot) {
  struct Case {
    std::string options;
    int listAttr;
    int pathAttr;
  };
  for (const Case& c : {Case{"    u", kListAttr, kPathAttr}, Case{"    9234", 0x29, 0x43}}) {
    SCOPED_TRACE(c.options);
    Keys({key::kEsc});
    ASSERT_TRUE(Run("C:\\", c.options));
    // List box rows 5..16, columns 20..43, with its title and drive indicator.
    EXPECT_EQ(world.pc.CellCharacter(2, 5, 20), 0xC9);
    EXPECT_EQ(world.pc.CellCharacter(2, 16, 43), 0xBC);
    EXPECT_EQ(world.Attr(2, 5, 20), c.listAttr);
    EXPECT_EQ(Text(5, 26, 38), " Vyber font: ");
    EXPECT_EQ(world.Attr(2, 5, 26), c.listAttr);
    EXPECT_EQ(Text(7, 38, 39), "C:");
    EXPECT_EQ(world.Attr(2, 7, 38), c.listAttr);
    // Path box rows 19..21, columns 20..62, and its shadow.
    EXPECT_EQ(world.pc.CellCharacter(2, 19, 20), 0xC9);
    EXPECT_EQ(world.pc.CellCharacter(2, 21, 62), 0xBC);
    EXPECT_EQ(PathLine(), Line40("C:\\"));
    EXPECT_EQ(world.Attr(2, 20, 22), c.pathAttr);
    EXPECT_EQ(world.Attr(2, 20, 63), 0x00);
    EXPECT_EQ(world.Attr(2, 22, 22), 0x00);
    // The root starts with the drive-selection entry, then directories, then files.
    EXPECT_EQ(Slot(0), kDriveEntry);
    EXPECT_EQ(Slot(1), Entry("FONTS"));
    EXPECT_EQ(Slot(2), Entry("root.fon"));
    EXPECT_EQ(Slot(3), Entry(""));
    EXPECT_EQ(result, "");
    EXPECT_EQ(args.directory, "C:");
  }
}

TEST_F(FileDialogTest, ClampsThePositionAndNormalisesTheDirectory) {
  Keys({key::kEsc});
  args = {.directory = "c:\\fonts\\ ",
          .pattern = "*.fon  ",
          .row = 9,
          .column = 40,
          .options = "u",
          .title = "T"};
  textui::FileDialog(ui, args);
  EXPECT_EQ(args.row, 7);
  EXPECT_EQ(args.column, 36);
  EXPECT_EQ(args.directory, "C:\\FONTS");
  EXPECT_EQ(args.pattern, "*.fon");
  EXPECT_EQ(args.options, "u       ");
  EXPECT_EQ(world.pc.CellCharacter(2, 7, 36), 0xC9);
  EXPECT_EQ(Text(22, 38, 77), Line40("C:\\FONTS"));
  // A subdirectory starts with "..", then its subdirectories, then the
  // matching files in lower case, a long host name under its alias.
  EXPECT_EQ(Text(8, 39, 50), Entry(".."));
  EXPECT_EQ(Text(9, 39, 50), Entry("OLD"));
  EXPECT_EQ(Text(10, 39, 50), Entry("cesky.fon"));
  EXPECT_EQ(Text(11, 39, 50), Entry("latin.fon"));
  EXPECT_EQ(Text(12, 39, 50), Entry("long-n~1.fon"));
  EXPECT_EQ(Text(13, 39, 50), Entry(""));
}

TEST_F(FileDialogTest, WalksTheTreeAndReturnsTheFullName) {
  struct Case {
    const char* what;
    std::string start;
    std::vector<BiosKey> keys;
    std::string options;
    std::string result;
    std::string directory;
  };
  const std::vector<Case> cases = {
      {"file by Enter",
       "C:\\FONTS",
       {key::kDown, key::kDown, key::kEnter},
       "    u",
       "C:\\FONTS\\CESKY.FON",
       "C:\\FONTS"},
      {"alias by typed prefix",
       "C:\\FONTS",
       {key::Char('l'), key::Char('o'), key::kEnter},
       "    u",
       "C:\\FONTS\\LONG-N~1.FON",
       "C:\\FONTS"},
      // A second l goes on to the next entry with l; as a prefix "LL" matches nothing.
      {"hot letters without u",
       "C:\\FONTS",
       {key::Char('l'), key::Char('l'), key::kEnter},
       "",
       "C:\\FONTS\\LONG-N~1.FON",
       "C:\\FONTS"},
      {"the same letters as a prefix",
       "C:\\FONTS",
       {key::Char('l'), key::Char('l'), key::kEnter},
       "    u",
       "C:\\FONTS\\LATIN.FON",
       "C:\\FONTS"},
      {"up to the root", "C:\\FONTS", {key::kEnter, key::kEsc}, "    u", "", "C:"},
      {"down two levels",
       "C:",
       {key::kDown, key::kEnter, key::kDown, key::kEnter, key::kDown, key::kEnter},
       "    u",
       "C:\\FONTS\\OLD\\A.FON",
       "C:\\FONTS\\OLD"},
      {"down and up again",
       "C:\\FONTS",
       {key::kDown, key::kEnter, key::kEnter, key::kEsc},
       "    u",
       "",
       "C:\\FONTS"},
      {"Ctrl+Enter on a file", "C:", {key::kEnd, key::kCtrlEnter}, "    u", "C:\\ROOT.FON", "C:"},
      {"Ctrl+Enter on a directory walks into it",
       "C:\\FONTS",
       {key::kDown, key::kCtrlEnter, key::kEsc},
       "    u",
       "",
       "C:\\FONTS\\OLD"},
      {"a missing directory offers only ..",
       "C:\\NOPE",
       {key::kDown, key::kEnter, key::kEsc},
       "    u",
       "",
       "C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& k : c.keys) world.display.AddKey(k);
    ASSERT_TRUE(Run(c.start, c.options));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(args.directory, c.directory);
    EXPECT_EQ(PathLine(), Line40(c.directory.size() == 2 ? c.directory + "\\" : c.directory));
  }
}

TEST_F(FileDialogTest, ADoubleClickChoosesOnce) {
  // The list's slot s is row 6 + s; its names start at column 23.
  struct Case {
    const char* what;
    std::string start;
    std::vector<BiosKey> keysBefore;
    int slot;  // where the double click is
    std::vector<BiosKey> keysAfter;
    std::string directory;
  };
  const std::vector<Case> cases = {
      {"a highlighted .. goes up one level", "C:\\FONTS\\OLD", {}, 0, {key::kEsc}, "C:\\FONTS"},
      {"a folder not highlighted: the first click highlights, the second opens",
       "C:\\FONTS",
       {},
       1,
       {key::kEsc},
       "C:\\FONTS\\OLD"},
      // In FONTS the highlight is on .., and Enter on it goes up again.
      {"a highlighted folder opens, and its entry under the second click stays unlit",
       "C:",
       {key::kDown},
       1,
       {key::kEnter, key::kEsc},
       "C:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& k : c.keysBefore) world.display.AddKey(k);
    for (int click = 0; click < 2; ++click) world.display.AddClick(6 + c.slot, 25);
    for (const auto& k : c.keysAfter) world.display.AddKey(k);
    ASSERT_TRUE(Run(c.start));
    EXPECT_EQ(result, "");
    EXPECT_EQ(args.directory, c.directory);
  }
}

TEST_F(FileDialogTest, AnArrowKeyMovesToTheCurrentDirectoryThatDosHoldsForTheDrive) {
  // A machine whose current directory on C: is a deep folder.
  const std::string deep = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEE";
  const auto host =
      world.folder.Path() / "AAAAAAAA" / "BBBBBBBB" / "CCCCCCCC" / "DDDDDDDD" / "EEEEEE";
  std::filesystem::create_directories(host);
  const std::string drives = "C=" + world.folder.Path().string();
  platform::display::HeadlessDisplay display;
  platform::machine::Pc pc(display, {.drives = drives.c_str(), .hostCwd = host.string()});
  textui::Toolkit toolkit{pc, "", ""};
  pc.GetConsole().SelectPages(2, 2);

  // Esc in the drive list keeps C:, and still the dialog moves.
  for (const auto& k : {key::kRight, key::kEsc, key::kEsc}) display.AddKey(k);
  textui::FileDialogArgs dialog{.directory = "C:\\FONTS",
                                .pattern = "*.fon",
                                .row = 5,
                                .column = 20,
                                .options = "    u",
                                .title = "T"};
  EXPECT_EQ(textui::FileDialog(toolkit, dialog), "");
  EXPECT_EQ(dialog.directory, "C:\\" + deep);
  EXPECT_EQ(testing_support::RowText(pc, 2, 20, 22, 61), "<" + dialog.directory.substr(6));
  // A folder with nothing in it offers ".." alone.
  EXPECT_EQ(pc.CellCharacter(2, 6, 23), '.');
  EXPECT_EQ(pc.CellCharacter(2, 7, 23), ' ');
}

TEST_F(FileDialogTest, ArrowKeysOpenTheDriveListOnTheCurrentDrive) {
  Keys({key::kRight});
  EXPECT_FALSE(Run("C:\\FONTS"));
  EXPECT_EQ(ui.KnownDrives, "A:C:D:");
  // Drive list: slots from row 6, text from column 39; C: highlighted.
  EXPECT_EQ(Text(6, 39, 40), "A:");
  EXPECT_EQ(Text(7, 38, 41),
            "\x10"
            "C:\x11");
  EXPECT_EQ(world.Attr(2, 7, 39), 0x3E);
  EXPECT_EQ(Text(8, 39, 40), "D:");
}

TEST_F(FileDialogTest, ChangesDrives) {
  struct Case {
    const char* what;
    std::string start;
    std::vector<BiosKey> keys;
    std::string directory;
    std::string firstEntry;
  };
  const std::vector<Case> cases = {
      // By an arrow key the dialog moves to the DOS current directory of the
      // chosen drive, also when Esc keeps the drive it was on.
      {"Left, then D:",
       "C:\\FONTS",
       {key::kLeft, key::kDown, key::kEnter, key::kEsc},
       "D:",
       kDriveEntry},
      {"Right, then Esc", "C:\\FONTS", {key::kRight, key::kEsc, key::kEsc}, "C:", kDriveEntry},
      {"drive entry, then D:",
       "C:",
       {key::kEnter, key::Char('d'), key::kEnter, key::kEsc},
       "D:",
       kDriveEntry},
      {"Esc in the file list does not open the drive list",
       "C:",
       {key::kDown, key::kEsc},
       "C:",
       kDriveEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& k : c.keys) world.display.AddKey(k);
    ASSERT_TRUE(Run(c.start));
    EXPECT_EQ(result, "");
    EXPECT_EQ(args.directory, c.directory);
    EXPECT_EQ(PathLine(), Line40(c.directory + "\\"));
    EXPECT_EQ(Text(7, 38, 39), c.directory.substr(0, 2));
    EXPECT_EQ(Slot(0), c.firstEntry);
  }
  // D: lists its own entries.
  world.display.AddKey(key::kEsc);
  ASSERT_TRUE(Run("D:"));
  EXPECT_EQ(Slot(1), Entry("SUB"));
  EXPECT_EQ(Slot(2), Entry("dfont.fon"));
}

TEST_F(FileDialogTest, ADisketteDriveWithoutDisketteIsReportedAndTheDirectoryStays) {
  Keys({key::kEnter, key::kUp, key::kEnter});
  EXPECT_FALSE(Run("C:"));  // waits for a key under the message
  EXPECT_EQ(PathLine(), Line40(std::string("V mechanice A: není disketa!"_cp)));
  EXPECT_EQ(world.Attr(2, 20, 22), kPathAttr);

  // One key is taken by the message; the root of C: is listed again.
  world.display.ClearTones();
  Keys({key::kEnter, key::kUp, key::kEnter, key::Char('x'), key::kEsc});
  ASSERT_TRUE(Run("C:"));
  EXPECT_EQ(args.directory, "C:");
  EXPECT_EQ(PathLine(), Line40("C:\\"));
  EXPECT_EQ(Slot(1), Entry("FONTS"));
  EXPECT_TRUE(world.display.Tones().empty());
}

TEST_F(FileDialogTest, TheDriveListIsKeptForTheWholeRun) {
  ui.KnownDrives = "C:";
  Keys({key::kLeft});
  EXPECT_FALSE(Run("C:\\FONTS"));
  EXPECT_EQ(ui.KnownDrives, "C:");
  EXPECT_EQ(Text(6, 38, 41),
            "\x10"
            "C:\x11");
  EXPECT_EQ(Text(7, 38, 41), "    ");
}

}  // namespace
