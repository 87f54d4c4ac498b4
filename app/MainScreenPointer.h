// The pointer on the main screen, between two keys of the editing loop.
//
// The left button sets and the right button clears the pixel under it in
// the editing grid, and every pixel it crosses while held (successive
// positions are joined, so a fast drag leaves no gap); the grid cursor
// follows and the glyph counts as changed, as after typed keys. A left click
// on the box before or after the grid, or a wheel step anywhere, acts as
// Ctrl+Left or Ctrl+Right; on the character strip it edits that code; on a
// menu item it runs that command; on "F10:", " F9:" or "F1 = Pomoc" it acts as
// that key. Everything else the pointer does changes nothing.
#pragma once

#include <optional>

#include "app/EditorState.h"

namespace app {

// The code of the strip cell at a screen cell, if it is one.
std::optional<int> StripCodeAt(int row, int column);

// Returns once a typed key waits in the keyboard queue, or once the pointer
// has planted a key for the loop to dispatch (KeyPending and CurrentKey; an
// empty key when the pointer did the work itself, as a strip click does, so
// that the pass ends and the next one shows the new code).
void WaitForKeyOrPointer(EditorState& ed);

}  // namespace app
