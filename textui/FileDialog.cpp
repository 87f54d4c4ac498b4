// FileDialog: a list box with the subdirectories and matching files of one
// directory, a path box below it, and a pop-up drive list.
//
// Call order inside one dialog: set-up (clamp, normalise, draw both boxes),
// then the main loop: list the directory and let the user pick an entry,
// walking up and down the tree until a file is chosen; Left, Right or the
// drive-selection entry open the drive list, after which the new (or old)
// directory is listed again. The directory argument always holds the directory
// shown, so the next call starts where this one ended.
#include "textui/FileDialog.h"

#include <algorithm>
#include <string_view>

#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Text.h"
#include "services/DiskServices.h"
#include "services/Justify.h"
#include "services/TruthValue.h"
#include "textui/ChoiceMenu.h"
#include "textui/ColourPairs.h"
#include "textui/Frames.h"

namespace textui {
namespace {

// The first entry at a drive root: "Výběr Disků>" in the Kamenický code page,
// written as its bytes because every other text of the program is CP852.
constexpr std::string_view kDriveEntry{"\x56\x98\x62\x88\x72\x20\x44\x69\x73\x6B\x96\x3E", 12};
static_assert(kDriveEntry.size() == 12, "one list entry is 12 characters");

constexpr int kEntryWidth = 12;
constexpr int kPathWidth = 40;
const std::string kUpEntry = "..          ";

using platform::keys::kCtrlEnterKey;
using platform::keys::kEnterKey;
using platform::keys::kEscKey;
const std::string kLeftKey = platform::keys::ExtendedKey(platform::keys::scan::kLeft);
const std::string kRightKey = platform::keys::ExtendedKey(platform::keys::scan::kRight);

std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool IsDriveRoot(const std::string& directory) {
  return directory.size() <= 2;
}

// The decoded options and the clamped position of one dialog.
struct Layout {
  int row = 1;
  int column = 1;
  std::string menuColours;  // characters 1..4, handed to both lists
  bool prefixSearch = false;
  int listFg = 14, listBg = 1;
  int pathFg = 14, pathBg = 5;
};

Layout DecodeLayout(FileDialogArgs& dialog) {
  dialog.row = std::clamp(dialog.row, 1, 7);
  dialog.column = std::clamp(dialog.column, 1, 36);
  if (dialog.options.size() < 8) dialog.options.resize(8, ' ');
  Layout layout;
  layout.row = dialog.row;
  layout.column = dialog.column;
  layout.menuColours = dialog.options.substr(0, 4);
  layout.prefixSearch = dialog.options.find_first_of("uU") != std::string::npos;
  layout.listFg = DecodeColour(dialog.options[4], 0, 31, colours::kBox.foreground);
  layout.listBg = DecodeColour(dialog.options[5], 0, 15, colours::kBox.background);
  layout.pathFg = DecodeColour(dialog.options[6], 0, 31, colours::kSelection.foreground);
  layout.pathBg = DecodeColour(dialog.options[7], 0, 15, colours::kSelection.background);
  return layout;
}

// The directory as the path box shows it, always 40 characters.
std::string PathLine(const std::string& directory) {
  std::string shown = directory;
  if (shown.size() > kPathWidth - 1)
    shown = "<" + shown.substr(shown.size() - (kPathWidth - 1));
  else if (shown.size() == 2)
    shown += "\\";
  return services::PadRight(shown, kPathWidth);
}

void WriteAt(platform::machine::Pc& pc, int row, int column, int fg, int bg,
             std::string_view text) {
  auto& console = pc.GetConsole();
  console.SetColour(fg, bg);
  console.Locate(row, column);
  console.Write(text);
}

void WritePathLine(platform::machine::Pc& pc, const Layout& layout, const std::string& directory) {
  WriteAt(pc, layout.row + 15, layout.column + 2, layout.pathFg, layout.pathBg,
          PathLine(directory));
}

void WriteDriveIndicator(platform::machine::Pc& pc, const Layout& layout,
                         const std::string& directory) {
  WriteAt(pc, layout.row + 2, layout.column + 18, layout.listFg, layout.listBg,
          directory.substr(0, 2));
}

void DrawBoxes(platform::machine::Pc& pc, const Layout& layout, const std::string& title,
               const std::string& directory) {
  const int r = layout.row;
  const int c = layout.column;
  BoxArgs listBox{r, c, r + 11, c + 23, layout.listFg, layout.listBg, "se", ""};
  DrawBox(pc, listBox);
  const int titleColumn = std::max(1, c + 12 - static_cast<int>(title.size()) / 2);
  WriteAt(pc, r, titleColumn, layout.listFg, layout.listBg, title);
  WriteDriveIndicator(pc, layout, directory);
  BoxArgs pathBox{r + 14, c, r + 16, c + 42, layout.pathFg, layout.pathBg, "s", ""};
  DrawBox(pc, pathBox);
  WritePathLine(pc, layout, directory);
}

// The entry the user picked in the file list, and whether it is a subdirectory.
struct Pick {
  std::string entry;
  bool isDirectory = false;
};

Pick ShowFileList(Toolkit& ui, const Layout& layout, const std::string& directory,
                  const std::string& pattern) {
  std::string path = IsDriveRoot(directory) ? directory + "\\" : directory;
  std::string patternCopy = pattern;
  const std::string listing = services::ListDirectory(ui.pc, path, patternCopy);
  const int listed = static_cast<int>(listing.size()) / (kEntryWidth + 1);

  // The listing's names come first, its kind bytes after them; the first
  // entry of the list is ".." or the drive-selection entry.
  const std::string entries =
      std::string(IsDriveRoot(directory) ? kDriveEntry : std::string_view(kUpEntry)) + listing;
  ChoiceMenuArgs list{.firstRow = layout.row + 1,
                      .firstCol = layout.column + 3,
                      .itemCount = listed + 1,
                      .visibleCount = 10,
                      .itemWidth = kEntryWidth,
                      .rowStep = 1,
                      .colStep = 0,
                      .items = entries,
                      .initialItem = 1,
                      .colours = layout.menuColours,
                      .options = layout.prefixSearch ? "ceu" : "ceq",
                      .exitKeys = kLeftKey + kRightKey,
                      .marks = ""};
  ChoiceMenu(ui, list);

  const int chosen = std::clamp(list.chosenItem, 1, listed + 1);
  Pick pick;
  pick.entry = entries.substr(static_cast<std::size_t>(kEntryWidth) * (chosen - 1), kEntryWidth);
  if (chosen > 1) {
    const std::size_t kindAt = static_cast<std::size_t>(kEntryWidth) * (listed + 1) + chosen - 2;
    pick.isDirectory = entries[kindAt] == 1;
  }
  return pick;
}

// The drive list, over the right part of the list box. Returns the chosen
// drive ("C:"), or "" when no drive is known.
std::string ChooseDrive(Toolkit& ui, const Layout& layout, const std::string& directory) {
  if (ui.KnownDrives.empty()) {
    int cmosByte = 0;
    int unused = 0;
    ui.KnownDrives = services::ListDrives(ui.pc, cmosByte, unused);
  }
  const int driveCount = static_cast<int>(ui.KnownDrives.size()) / 2;
  if (driveCount < 1) return "";

  int initial = 1;
  for (int k = 0; k < driveCount; ++k)
    if (ui.KnownDrives.compare(2 * k, 2, directory, 0, 2) == 0) initial = k + 1;
  ChoiceMenuArgs drives{.firstRow = layout.row + 1,
                        .firstCol = layout.column + 19,
                        .itemCount = driveCount,
                        .visibleCount = 10,
                        .itemWidth = 2,
                        .rowStep = 1,
                        .colStep = 0,
                        .items = ui.KnownDrives,
                        .initialItem = initial,
                        .colours = layout.menuColours,
                        .options = "rcqe",
                        .exitKeys = "",
                        .marks = ""};
  ChoiceMenu(ui, drives);
  const int chosen = std::clamp(drives.chosenItem, 1, driveCount);
  return ui.KnownDrives.substr(2 * (chosen - 1), 2);
}

// Moves the dialog to the chosen drive: its root when it was picked from the
// drive-selection entry, its DOS current directory when the list was opened by
// Left or Right. A diskette drive without a diskette is reported in the path
// box and the directory stays.
void ChangeDrive(Toolkit& ui, const Layout& layout, std::string& directory, bool byArrowKey) {
  const std::string drive = ChooseDrive(ui, layout, directory);
  if (!drive.empty()) {
    int ready = services::kFalse;
    services::DriveReady(ui.pc, drive, ready);
    if (services::IsTrue(ready)) {
      directory = drive;
      if (byArrowKey) {
        std::string driveArg = drive;
        directory = services::CurrentDir(ui.pc, driveArg);
        if (directory.size() == 3) directory.resize(2);
      }
    } else {
      auto& console = ui.pc.GetConsole();
      console.SetColour(layout.pathFg, layout.pathBg);
      console.Locate(layout.row + 15, layout.column + 2);
      console.WriteLine(services::PadRight(
          std::string("V mechanice "_cp) + drive + std::string(" není disketa!"_cp), kPathWidth));
      while (console.PollKey().empty()) {
      }
    }
  }
  WritePathLine(ui.pc, layout, directory);
  WriteDriveIndicator(ui.pc, layout, directory);
}

// The dialog's start directory in the form the dialog keeps: upper case,
// no trailing backslash, and always with a drive (no drive given: the root
// of the current drive, so that the drive indicator and every full name the
// dialog builds carry one).
std::string StartDirectory(platform::machine::Pc& pc, const std::string& given) {
  std::string directory = platform::text::UpperAscii(TrimRight(given));
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  if (directory.size() < 2) {
    std::string currentDrive;
    directory = services::CurrentDir(pc, currentDrive).substr(0, 2);
  }
  return directory;
}

// Ctrl+Enter confirms like Enter; on ".." and subdirectories it walks the
// tree as Enter does, so that a directory is never handed back as the file.
bool Confirmed(const Toolkit& ui) {
  return ui.MenuExitKey == kEnterKey || ui.MenuExitKey == kCtrlEnterKey;
}

// Lists the directory and walks up and down the tree as the user confirms
// ".." or subdirectories, until a file is confirmed or the list is left by
// another key; returns the last pick.
Pick WalkTree(Toolkit& ui, const Layout& layout, std::string& directory, const std::string& pattern,
              Pick pick) {
  while (Confirmed(ui) && (pick.entry == kUpEntry || pick.isDirectory)) {
    pick = ShowFileList(ui, layout, directory, pattern);
    if (!Confirmed(ui)) break;
    if (pick.entry == kUpEntry) {
      const std::size_t cut = directory.rfind('\\');
      directory.erase(cut == std::string::npos || cut < 2 ? 2 : cut);
      WritePathLine(ui.pc, layout, directory);
    } else if (pick.isDirectory) {
      directory += "\\" + TrimRight(pick.entry);
      WritePathLine(ui.pc, layout, directory);
    }
  }
  return pick;
}

}  // namespace

std::string FileDialog(Toolkit& ui, FileDialogArgs& dialog) {
  platform::machine::Pc& pc = ui.pc;
  const Layout layout = DecodeLayout(dialog);
  pc.GetConsole().SetTextWindow(1, platform::machine::kScreenRows);
  ui.MenuExitKey.clear();

  dialog.pattern = TrimRight(dialog.pattern);
  std::string& directory = dialog.directory;
  directory = StartDirectory(pc, directory);

  DrawBoxes(pc, layout, dialog.title, directory);

  Pick pick{"", true};
  ui.MenuExitKey = kEnterKey;
  for (;;) {
    pick = WalkTree(ui, layout, directory, dialog.pattern, pick);

    const bool byArrowKey = ui.MenuExitKey == kLeftKey || ui.MenuExitKey == kRightKey;
    const bool driveEntry = pick.entry == kDriveEntry && ui.MenuExitKey != kEscKey;
    if (!byArrowKey && !driveEntry) break;
    ChangeDrive(ui, layout, directory, byArrowKey);
    ui.MenuExitKey = kEnterKey;
    pick = Pick{"", true};
  }

  if (ui.MenuExitKey == kEscKey) return "";
  return platform::text::UpperAscii(directory + "\\" + TrimRight(pick.entry));
}

}  // namespace textui
