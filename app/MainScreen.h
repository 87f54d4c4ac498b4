// The main screen and the glyph display: menu bar, character strip, three
// glyph boxes (code - 1, the editing grid, code + 1) and the panel.
#pragma once

#include "app/EditorState.h"

namespace app {

// Sets the initial EditorState and draws the main screen on page 1.
void SetUpEditor(EditorState& ed);
// Shows CurrentCode: stores a modified grid, draws the three boxes, loads the
// grid, shows the cursor, moves the strip highlight.
void SelectGlyph(EditorState& ed);
// Draws glyph code + k in box k (-1, 0, +1); with k = 0 also loads the grid.
void ShowGlyphBox(EditorState& ed, int code, int k);
// Redraws the 128 cells of box 0 from the grid, without the cursor.
void DrawGrid(EditorState& ed);
// How the cell under the cursor is drawn.
enum class GridCell {
  kPixel,   // as the pixel it is
  kCursor,  // in the cursor colours
};
// Redraws the cell under the cursor.
void DrawGridCell(EditorState& ed, GridCell look);
// Moves the strip highlight to CurrentCode and sets GridCode to it.
void HighlightStripCode(EditorState& ed);
// The frame that has the keyboard, drawn bright; the other one plain.
enum class ActiveFrame { kStrip, kGrid };
void SetActiveFrame(EditorState& ed, ActiveFrame which);
// FontFileName as the panel shows it: at most 21 characters.
std::string ShortPanelName(const std::string& name);

}  // namespace app
