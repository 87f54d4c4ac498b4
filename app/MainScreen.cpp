// The main screen: set-up of the editor state, the menu bar, the character
// strip, the three glyph boxes and the panel, and the routines that redraw
// parts of it while the user edits.
#include "app/MainScreen.h"

#include <string>
#include <string_view>

#include "app/HelpScreen.h"
#include "platform/text/Text.h"
#include "services/TruthValue.h"
#include "textui/ColourPairs.h"
#include "textui/DirectVideo.h"
#include "textui/Frames.h"

namespace app {

namespace {

// The panel name starts at column 60, so 21 characters end exactly at column 80, the last one of
// the screen.
constexpr int kPanelNameWidth = 21;

// Cell colours of a pixel (foreground, background).
struct CellLook {
  int fg;
  int bg;
  // Two characters wide, because each pixel takes two screen columns; the grid arithmetic relies
  // on this width.
  std::string_view text;
};
// Blanks show only their background, so a set pixel appears in colour 7 and a clear one in colour
// 0.
constexpr CellLook kSetPixel{0, 7, "  "};
constexpr CellLook kClearPixel{7, 0, "  "};
// The byte DBh is the full block, which covers the cell with its foreground: the cursor shows
// colour 12 on a set pixel and colour 4 on a clear one.
constexpr CellLook kSetCursor{12, 4, "\xDB\xDB"};
constexpr CellLook kClearCursor{4, 5, "\xDB\xDB"};

// A double-line frame without options.
textui::BoxArgs PlainBox(int top, int left, int bottom, int right, textui::ColourPair colours) {
  return {.top = top,
          .left = left,
          .bottom = bottom,
          .right = right,
          .fg = colours.foreground,
          .bg = colours.background,
          .options = "",
          .frameChars = ""};
}

void WriteLook(platform::machine::Console& console, const CellLook& look) {
  console.SetColour(look.fg, look.bg);
  console.Write(look.text);
}

void WritePixel(platform::machine::Console& console, bool set) {
  WriteLook(console, set ? kSetPixel : kClearPixel);
}

// Byte n stands at index n, so a one-character substring at a code is that code's character, and
// 64-byte slices are the strip rows.
std::string BuildCharTable() {
  std::string table(256, '\0');
  for (int code = 0; code < 256; ++code) table[code] = static_cast<char>(code);
  return table;
}

// FontFileName must already be set, as two other names are copied from it. GridCode, stripRow and
// stripColumn all start at zero and so agree, which the first highlight move depends on.
void SetInitialState(EditorState& ed) {
  ed.OpenFileName = ed.FontFileName;
  ed.CurrentCode = 0;
  ed.CursorRow = 0;
  ed.CursorCol = 0;
  ed.GlyphModified = services::kFalse;
  ed.GridCode = 0;
  ed.KeyPending = services::kFalse;
  ed.CurrentKey.clear();
  ed.ScanCode = 0;
  ed.CharCode = 0;
  ed.grid = {};
  ed.GlyphClipboard.clear();
  ed.CopySourceName = ed.FontFileName;
  ed.HelpChoice = 1;
  ed.HelpItems.clear();
  // The explicit length keeps the embedded zero bytes; without it the string would end at the
  // first one and be empty.
  ed.copyExitKeys = std::string("\0H\0P", 4);  // Up, Down
  // Each label is padded to six characters because the menu bar is laid out with an item width of
  // 6.
  ed.MenuItems = std::string("Kopie "_cp) + std::string("Otevři"_cp) + std::string("Nový  "_cp) +
                 std::string("Zaveď "_cp) + std::string("Konec "_cp) + std::string("Pomoc "_cp);
  ed.MenuChoice = kCopy;
  ed.stripRow = 0;
  ed.stripColumn = 0;
  ed.ColumnBit = BuildColumnBit();
  ed.RegisterBlock = {};
}

void DrawMenuBar(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  console.Write("F10:");
  PaintMenuItems(ed);
  // PaintMenuItems writes the menu's initial item back into MenuChoice, so the choice is set again
  // after painting.
  ed.MenuChoice = kCopy;
}

void DrawStrip(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(2, 1);
  console.Write(" F9:");
  textui::BoxArgs frame = PlainBox(2, 6, 7, 71, textui::colours::kFrame);
  textui::DrawBox(ed.pc, frame);
  textui::SetColours(console, textui::colours::kText);
  for (int i = 0; i < 4; ++i) {
    // Row i starts at code 64 * i, so i = 2 shows codes 128 to 191. CharTable must be filled
    // before this, since substr throws when the start lies beyond the end.
    std::string_view row =
        std::string_view(ed.CharTable).substr(kStripCodesPerRow * i, kStripCodesPerRow);
    textui::WriteCells(ed.pc, kStripFirstRow + i, kStripFirstColumn,
                       textui::colours::kText.foreground, textui::colours::kText.background,
                       textui::colours::kText.background, row);
  }
}

void DrawGlyphBoxFrames(EditorState& ed) {
  for (int i = 0; i < 3; ++i) {
    // The frames start at columns 6, 24 and 42; the last ends at column 59, just left of the
    // panel.
    textui::BoxArgs frame =
        PlainBox(8, 6 + kBoxSpacing * i, 25, 23 + kBoxSpacing * i, textui::colours::kFrame);
    textui::DrawBox(ed.pc, frame);
  }
  SetActiveFrame(ed, kGridFrame);
}

void DrawPanel(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(9, 60);
  console.Write("Fontový soubor:"_cp);
  console.Locate(10, 60);
  console.WriteLine(ShortPanelName(ed.FontFileName));
  console.Locate(12, 61);
  console.WriteLine("Ascii kód:"_cp);
  console.Locate(14, 61);
  console.WriteLine("F1 = Pomoc"_cp);
}

void OutlineFrame(EditorState& ed, int top, int left, int bottom, int right,
                  textui::ColourPair colours) {
  textui::BoxArgs frame = PlainBox(top, left, bottom, right, colours);
  textui::FrameOutline(ed.pc, frame);
}

}  // namespace

// A long name keeps its last 19 characters behind two marker bytes, 21 in all: a 30-character name
// loses its first 11. A name of exactly 21 characters stays whole.
std::string ShortPanelName(const std::string& name) {
  if (static_cast<int>(name.size()) <= kPanelNameWidth) return name;
  return "\x11\x11" + name.substr(name.size() - (kPanelNameWidth - 2));
}

// The order matters: the state supplies MenuItems and ColumnBit, CharTable must exist before the
// strip is drawn, and SelectGlyph comes last because it fills the finished frames.
void SetUpEditor(EditorState& ed) {
  SetInitialState(ed);
  DrawMenuBar(ed);
  ed.CharTable = BuildCharTable();
  DrawStrip(ed);
  DrawGlyphBoxFrames(ed);
  DrawPanel(ed);
  SelectGlyph(ed);
}

// Callers set CurrentCode first. Storing comes before any reading, because the boxes are read from
// the file and the middle one overwrites the grid: after a step from 65 to 66, the left box shows
// glyph 65 with its edits.
void SelectGlyph(EditorState& ed) {
  // The grid goes back to the code it was loaded from (GridCode) before the
  // highlight moves GridCode on.
  StoreGlyphIfModified(ed);
  ShowGlyphBox(ed, ed.CurrentCode, -1);
  ShowGlyphBox(ed, ed.CurrentCode, 0);
  ShowGlyphBox(ed, ed.CurrentCode, 1);
  DrawGridCell(ed, kCursorColours);
  HighlightStripCode(ed);
}

// Next to code 0 or 255 one neighbour lies outside the font; ReadGlyphRows then returns zero bytes
// and that box is drawn blank.
void ShowGlyphBox(EditorState& ed, int code, int k) {
  auto& console = ed.pc.GetConsole();
  const GlyphRows rows = ed.font.ReadGlyphRows(code + k);
  for (int r = 0; r < kGlyphBytes; ++r) {
    console.Locate(kGridFirstRow + r, kGridFirstColumn + kBoxSpacing * k);
    // The mask runs from bit 7 down to bit 0, left to right: a row byte of 18h sets pixels 3 and
    // 4.
    for (int c = 0; c < 8; ++c) WritePixel(console, (rows[r] & (0x80 >> c)) != 0);
  }
  // Only the middle box loads the grid, so a call with k = 0 replaces any edits not yet stored.
  if (k == 0) RowsToGrid(rows, ed.ColumnBit, ed.grid);
}

// Draws from the grid in memory, not from the file, so unsaved edits appear.
void DrawGrid(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  for (int r = 0; r < kGlyphBytes; ++r) {
    console.Locate(kGridFirstRow + r, kGridFirstColumn);
    for (int c = 0; c < 8; ++c) WritePixel(console, ed.grid[r][c] != 0);
  }
}

// To move the cursor, call this with normal colours before changing CursorRow and CursorCol, then
// with cursor colours afterwards; otherwise the old cell keeps the cursor look.
void DrawGridCell(EditorState& ed, int flag) {
  auto& console = ed.pc.GetConsole();
  console.Locate(kGridFirstRow + ed.CursorRow, kGridFirstColumn + 2 * ed.CursorCol);
  const bool set = ed.grid[ed.CursorRow][ed.CursorCol] != 0;
  if (flag == kCursorColours)
    WriteLook(console, set ? kSetCursor : kClearCursor);
  else
    WritePixel(console, set);
}

void HighlightStripCode(EditorState& ed) {
  // The special foreground equals the background: codes 0 and 255 look empty.
  auto charOf = [&](int code) { return std::string_view(ed.CharTable).substr(code, 1); };
  using textui::colours::kText;
  // The old cell is restored from the previous stripRow, stripColumn and GridCode, so these three
  // must still describe the same code here.
  textui::WriteCells(ed.pc, kStripFirstRow + ed.stripRow, kStripFirstColumn + ed.stripColumn,
                     kText.foreground, kText.background, kText.background, charOf(ed.GridCode));
  // Code 200 gives column 8 and row (200 - 8) / 64 = 3, which is screen column 15 on screen row 6.
  ed.stripColumn = ed.CurrentCode % kStripCodesPerRow;
  ed.stripRow = (ed.CurrentCode - ed.stripColumn) / kStripCodesPerRow;
  using textui::colours::kHighlight;
  textui::WriteCells(ed.pc, kStripFirstRow + ed.stripRow, kStripFirstColumn + ed.stripColumn,
                     kHighlight.foreground, kHighlight.background, kHighlight.background,
                     charOf(ed.CurrentCode));
  // Updated last, because restoring the old cell above needs the previous code.
  ed.GridCode = ed.CurrentCode;
}

void SetActiveFrame(EditorState& ed, int which) {
  // The frame in the active colours is the one that has the keyboard.
  using textui::colours::kActiveFrame;
  using textui::colours::kFrame;
  if (which == kStripFrame) {
    OutlineFrame(ed, 2, 6, 7, 71, kActiveFrame);
    OutlineFrame(ed, 8, 24, 25, 41, kFrame);
  } else if (which == kGridFrame) {
    OutlineFrame(ed, 2, 6, 7, 71, kFrame);
    OutlineFrame(ed, 8, 24, 25, 41, kActiveFrame);
  }
}

}  // namespace app
