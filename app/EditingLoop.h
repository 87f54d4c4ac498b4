// The editing loop and its key table.
#pragma once

#include "app/EditorState.h"

namespace app {

// SetUpEditor, then the loop; returns when the user quits.
void RunEditor(EditorState& ed);
// F9: the user picks a code in the character strip.
void BrowseCharTable(EditorState& ed);

}  // namespace app
