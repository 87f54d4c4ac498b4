// The main screen and the glyph display: menu bar, character strip, three
// glyph boxes (code - 1, the editing grid, code + 1) and the panel.
#pragma once

#include "app/EditorState.h"

namespace app {

// Screen geometry of the main screen.
inline constexpr int kStripFirstRow = 3;     // strip rows 3..6, 64 codes each
inline constexpr int kStripFirstColumn = 7;  // strip columns 7..70
inline constexpr int kStripCodesPerRow = 64;
inline constexpr int kGridFirstRow = 9;      // pixel row r of every box is screen row 9 + r
inline constexpr int kGridFirstColumn = 25;  // pixel 0 of box 0; box k starts 18k columns further
inline constexpr int kBoxSpacing = 18;
inline constexpr int kBoxFrameTop = 8;      // the frames of the three boxes: rows 8..25,
inline constexpr int kBoxFrameBottom = 25;  //   box k from column 24 + 18k - 18 on
inline constexpr int kBoxFrameLeft = 6;
inline constexpr int kBoxFrameWidth = 18;

// Sets the initial EditorState and draws the main screen on page 1.
void SetUpEditor(EditorState& ed);
// Shows CurrentCode: stores a modified grid, draws the three boxes, loads the
// grid, shows the cursor, moves the strip highlight.
void SelectGlyph(EditorState& ed);
// Draws glyph code + k in box k (-1, 0, +1); with k = 0 also loads the grid.
void ShowGlyphBox(EditorState& ed, int code, int k);
// Redraws the 128 cells of box 0 from the grid, without the cursor.
void DrawGrid(EditorState& ed);
// Redraws the cell under the cursor: flag 1 in cursor colours, any other
// value in normal colours.
inline constexpr int kCursorColours = 1;
inline constexpr int kNormalColours = 0;
void DrawGridCell(EditorState& ed, int flag);
// Moves the strip highlight to CurrentCode and sets GridCode to it.
void HighlightStripCode(EditorState& ed);
// Draws bright the frame that has the keyboard: 1 the strip (grid frame
// plain), 2 the grid (strip frame plain); other values draw nothing.
inline constexpr int kStripFrame = 1;
inline constexpr int kGridFrame = 2;
void SetActiveFrame(EditorState& ed, int which);
// FontFileName as the panel shows it: at most 21 characters.
std::string ShortPanelName(const std::string& name);

}  // namespace app
