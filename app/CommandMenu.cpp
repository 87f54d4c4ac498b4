// The command menu of row 1 (F10) and the commands that change the font file:
// the font-selection dialog on page 2 and the switch to another font file.
//
// The menu bar is a ChoiceMenu over MenuItems; after every command the bar is
// painted again, because the one-line dialogs (copy, new font) draw over it.
#include <optional>

#include "app/Commands.h"
#include "app/HelpScreen.h"
#include "app/MainScreen.h"
#include "platform/machine/Memory.h"
#include "services/Justify.h"
#include "textui/ChoiceMenu.h"
#include "textui/ColourPairs.h"
#include "textui/FileDialog.h"
#include "textui/RefusalTone.h"

namespace app {
namespace {

void RepaintMenuBar(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  console.Write(services::PadRight("F10:", platform::machine::kScreenColumns));
  PaintMenuItems(ed);
}

// Sets MenuChoice to the command to run; false when the bar was left with Esc.
bool ChooseCommand(EditorState& ed) {
  if (ed.clickedMenuItem) {
    // A click on an item of the closed bar runs it at once.
    ed.MenuChoice = *ed.clickedMenuItem;
    ed.clickedMenuItem.reset();
    return true;
  }
  textui::ChoiceMenuArgs bar = MenuBarArgs(ed, "cQO");
  bar.clickChooses = true;
  // A click anywhere off the items closes the bar as Esc does.
  bar.clickAreas = {
      {.top = 1, .left = 1, .bottom = 25, .right = 80, .key = platform::keys::kEscKey}};
  textui::ChoiceMenu(ed.ui, bar);
  ed.MenuChoice = bar.chosenItem;
  if (ed.ui.MenuExitKey != platform::keys::kEscKey) return true;
  // ChoiceMenu has left the bar at rest; the next F10 opens on the first item.
  ed.MenuChoice = kCopy;
  return false;
}

}  // namespace

void RunCommandMenu(EditorState& ed) {
  ed.pc.GetConsole().Locate(std::nullopt, std::nullopt, false);
  if (!ChooseCommand(ed)) return;

  switch (ed.MenuChoice) {
    case kCopy:
      CopyCharacters(ed);
      break;
    case kOpen:
      OpenFontCommand(ed);
      break;
    case kNew:
      NewFontCommand(ed);
      break;
    case kInstall:
      StoreGlyphIfModified(ed);
      InstallFont(ed);
      break;
    case kQuit:
      // The editing loop sees MenuChoice kQuit and ends the editor.
      break;
    case kHelp:
      ShowHelp(ed);
      break;
    default:
      break;
  }
  RepaintMenuBar(ed);
}

void ChooseFontFile(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  console.SetTextWindow(1, platform::machine::kScreenRows);
  DrawDialogBackground(console);

  textui::FileDialogArgs dialog{.directory = ed.StartDir,
                                .pattern = "*.fon",
                                .row = 5,
                                .column = 20,
                                .options = "    u",
                                .title = " Vyber font: "};
  ed.FontFileName = textui::FileDialog(ed.ui, dialog);
  ed.StartDir = dialog.directory;
}

void OpenFontCommand(EditorState& ed) {
  ChooseFontFileOnPage2(ed);
  if (!ed.FontFileName.empty())
    SwitchFontFile(ed);
  else
    ed.FontFileName = ed.OpenFileName;
}

void ChooseFontFileOnPage2(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  console.SelectPages(2, 2);
  ChooseFontFile(ed);
  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  console.SelectPages(1, 1);
}

void SwitchFontFile(EditorState& ed) {
  if (ed.FontFileName == ed.OpenFileName) return;
  // The pending glyph belongs to the file that is about to be closed; once it
  // is stored, a failing open of the new name loses nothing.
  StoreGlyphIfModified(ed);
  if (!ed.font.OpenInPlace(ed.pc, ed.FontFileName)) {
    // Another editor has that font: refused, and the font under edit stays.
    textui::RefusalTone(ed.pc.GetConsole());
    ed.FontFileName = ed.OpenFileName;
    return;
  }
  ed.OpenFileName = ed.FontFileName;

  auto& console = ed.pc.GetConsole();
  console.Locate(10, 60);
  textui::SetColours(console, textui::colours::kText);
  console.WriteLine(services::PadRight(ShortPanelName(ed.FontFileName), 21));
  ed.CopySourceName = ed.FontFileName;
  SelectGlyph(ed);
}

}  // namespace app
