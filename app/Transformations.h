// Whole-glyph operations on the grid, one Ctrl key each.
#pragma once

#include "app/EditorState.h"

namespace app {

void CopyGlyph(EditorState& ed);          // Ctrl+C
void PasteGlyph(EditorState& ed);         // Ctrl+V
void RevertGlyph(EditorState& ed);        // Ctrl+U
void InvertGlyph(EditorState& ed);        // Ctrl+I
void FlipGlyphVertical(EditorState& ed);  // Ctrl+X
void MirrorGlyph(EditorState& ed);        // Ctrl+Y
void RotateGlyphLeft(EditorState& ed);    // Ctrl+Home
void RotateGlyphRight(EditorState& ed);   // Ctrl+End
void RotateGlyphUp(EditorState& ed);      // Ctrl+PgUp
void RotateGlyphDown(EditorState& ed);    // Ctrl+PgDn
void ClearGlyph(EditorState& ed);         // Ctrl+R

}  // namespace app
