// EditorState: the one record of the application's state.
//
// Ownership: created by the start-up once the Pc and the Toolkit exist; it
// lives until the program ends. Every routine of the editor takes it by
// reference and changes it directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/FontFile.h"
#include "platform/machine/Pc.h"
#include "platform/machine/RegisterBlock.h"
#include "textui/Toolkit.h"

namespace app {

struct EditorState {
  explicit EditorState(textui::Toolkit& toolkit) : ui(toolkit), pc(toolkit.pc) {}

  textui::Toolkit& ui;
  platform::machine::Pc& pc;

  // --- the font file ---
  FontFile font;               // the open font file
  std::string fontFileName;    // name of the font file to open (start-up, dialogs)
  std::string openFileName;    // name under which font was opened
  std::string startDir;        // where the font-selection dialog starts
  std::string copySourceName;  // source first offered by the copy command

  // --- the glyph under edit ---
  int currentCode = 0;         // code selected for editing
  int gridCode = 0;            // code whose glyph the grid holds
  GlyphGrid grid{};            // the glyph under edit
  bool glyphModified = false;  // the grid changed since it was loaded or stored
  int cursorRow = 0;           // 0..15
  int cursorCol = 0;           // 0..7
  ColumnBitTable columnBit{};  // grid column -> bit value
  std::string glyphClipboard;  // empty, or the 16 grid rows joined (128 bytes)

  // --- the key being dispatched ---
  std::string currentKey;                 // KeyCode being dispatched
  std::optional<std::string> plantedKey;  // dispatched next instead of a typed key
  int scanCode = 0;                       // scan byte of the newest key in the queue
  int charCode = 0;                       // character byte of that key

  // --- the character strip ---
  std::string charTable;  // the characters 0..255 in order
  int stripRow = 0;       // highlighted strip cell: row 0..3
  int stripColumn = 0;    //   and column 0..63

  // --- menus and dialogs ---
  std::string menuItems;     // the six 6-character items of the menu bar
  int menuChoice = 1;        // current item of the menu bar
  int helpChoice = 1;        // help list entry last chosen
  std::string helpItems;     // the help list, built on first use
  std::string copyExitKeys;  // Up and Down, for the copy dialog's fields

  // --- the pointer ---
  struct GridStroke {
    std::uint8_t value = 1;                  // what the held button paints
    std::optional<int> lastRow, lastColumn;  // the cell painted last, if on the grid
  };
  std::optional<GridStroke> stroke;    // a button went down on the grid and is held
  int wheelSteps = 0;                  // wheel steps not acted on yet (positive: next codes)
  std::optional<int> clickedMenuItem;  // the menu item a click on the bar runs

  // --- installing the font ---
  platform::machine::RegisterBlock registers{};  // the block of InstallFont
  platform::machine::MemoryBlock fontBuffer;     // InstallFont's 4096 bytes, kept after the call
};

// Stores the grid as the glyph of gridCode in the font file (16 one-byte writes).
void WriteGlyph(EditorState& ed);
// Stores the grid when it changed, and marks it stored.
void StoreGlyphIfModified(EditorState& ed);

}  // namespace app
