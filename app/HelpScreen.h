// The help screen (page 2) and the quit question (row 1).
#pragma once

#include <string>

#include "app/EditorState.h"
#include "textui/ChoiceMenu.h"

namespace app {

// The title line of the usage text, 61 characters with two trailing blanks.
std::string UsageTitleLine();
// The title line without its trailing blanks, as full-screen dialogs show it.
std::string DialogTitleLine();

// The back of the full-screen dialogs: the title line centred on row 1 in
// yellow on cyan, rows 2 to 25 filled with the byte B0h in 7 on 0.
void DrawDialogBackground(platform::machine::Console& console);

void ShowHelp(EditorState& ed);
// Asks on row 1 whether to end the editor; sets QuitAnswer (1 "Ano", 2 "Ne").
void ConfirmQuit(EditorState& ed);
// The menu bar as ChoiceMenu lays it out: row 1, six items of six characters
// from column 7, every 10 columns, opening on MenuChoice, colours "    70",
// exit key Esc, with the options given.
textui::ChoiceMenuArgs MenuBarArgs(const EditorState& ed, std::string options);
// Paints the six items of the menu bar show-only (row 1, from column 7).
void PaintMenuItems(EditorState& ed);

}  // namespace app
