// Whole-glyph operations on the grid under edit. They change only the grid
// (the font file sees the result when the editor leaves the glyph) and never
// move the cursor or change the code.
#include "app/Transformations.h"

#include <algorithm>

#include "app/MainScreen.h"
#include "services/TruthValue.h"

namespace app {

namespace {

constexpr int kRows = kGlyphBytes;
constexpr int kColumns = 8;
// The copy buffer holds the grid's cells row after row.
static_assert(kRows * kColumns == 128);

// The short tone that confirms a copy or a paste.
void CopyTone(EditorState& ed) {
  ed.pc.GetConsole().Sound(50, 1);
}

// Every grid-changing operation ends alike: the whole grid is redrawn (over
// the cursor), the cursor comes back and the glyph counts as modified even
// when the picture came out as it was.
template <typename Change>
void ChangeGrid(EditorState& ed, Change change) {
  change(ed.grid);
  DrawGrid(ed);
  DrawGridCell(ed, kCursorColours);
  ed.GlyphModified = services::kTrue;
}

}  // namespace

void CopyGlyph(EditorState& ed) {
  DrawGridCell(ed, kNormalColours);
  CopyTone(ed);
  ed.GlyphClipboard.clear();
  for (const GlyphRow& row : ed.grid)
    for (std::uint8_t cell : row) ed.GlyphClipboard += static_cast<char>(cell);
  DrawGridCell(ed, kCursorColours);
}

void PasteGlyph(EditorState& ed) {
  if (ed.GlyphClipboard.empty()) return;
  DrawGridCell(ed, kNormalColours);
  CopyTone(ed);
  // The buffer is only ever filled by CopyGlyph, so it holds 128 cell bytes.
  const std::string& clip = ed.GlyphClipboard;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const std::size_t at = static_cast<std::size_t>(r) * kColumns + c;
      ed.grid[r][c] = at < clip.size() && clip[at] != 0 ? 1 : 0;
    }
  DrawGrid(ed);
  DrawGridCell(ed, kCursorColours);
  ed.GlyphModified = services::kTrue;
}

void RevertGlyph(EditorState& ed) {
  DrawGridCell(ed, kNormalColours);
  ShowGlyphBox(ed, ed.CurrentCode, 0);
  DrawGridCell(ed, kCursorColours);
  ed.GlyphModified = services::kFalse;
}

void InvertGlyph(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) {
    for (GlyphRow& row : grid)
      for (std::uint8_t& cell : row) cell = cell != 0 ? 0 : 1;
  });
}

void FlipGlyphVertical(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) { std::reverse(grid.begin(), grid.end()); });
}

void MirrorGlyph(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) {
    for (GlyphRow& row : grid) std::reverse(row.begin(), row.end());
  });
}

// The four moves are rotations: what leaves one edge comes back at the other.
void RotateGlyphLeft(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) {
    for (GlyphRow& row : grid) std::rotate(row.begin(), row.begin() + 1, row.end());
  });
}

void RotateGlyphRight(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) {
    for (GlyphRow& row : grid) std::rotate(row.begin(), row.end() - 1, row.end());
  });
}

void RotateGlyphUp(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) { std::rotate(grid.begin(), grid.begin() + 1, grid.end()); });
}

void RotateGlyphDown(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) { std::rotate(grid.begin(), grid.end() - 1, grid.end()); });
}

void ClearGlyph(EditorState& ed) {
  ChangeGrid(ed, [](GlyphGrid& grid) { grid = {}; });
}

}  // namespace app
