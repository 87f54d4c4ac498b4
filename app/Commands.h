// The command menu of row 1 and the file commands.
#pragma once

#include "app/EditorState.h"

namespace app {

void RunCommandMenu(EditorState& ed);
void ChooseFontFile(EditorState& ed);
// ChooseFontFile on page 2, shown while it runs; then page 2 is cleared and
// the editor's page 1 comes back as it was.
void ChooseFontFileOnPage2(EditorState& ed);
void OpenFontCommand(EditorState& ed);
// Opens FontFileName in place of the font under edit, storing a pending glyph
// first; a font another editor holds is refused with the refusal tone, and
// the font under edit stays.
void SwitchFontFile(EditorState& ed);
void NewFontCommand(EditorState& ed);
void CopyCharacters(EditorState& ed);
// Loads the whole font file into the display adapter.
void InstallFont(EditorState& ed);

}  // namespace app
