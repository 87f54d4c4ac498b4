// EditorState: the one record of the application's state.
//
// Ownership: created by the start-up once the Pc and the Toolkit exist; it
// lives until the program ends. Every routine of the editor takes it by
// reference and changes it directly.
#pragma once

#include <array>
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

  FontFile Font;               // the open font file
  std::string FontFileName;    // name of the font file to open (start-up, dialogs)
  std::string OpenFileName;    // name under which Font was opened
  std::string StartDir;        // where the font-selection dialog starts
  int CurrentCode = 0;         // code selected for editing
  int CursorRow = 0;           // 0..15
  int CursorCol = 0;           // 0..7
  int GlyphModified = 0;       // -1 when the grid changed since loaded or written
  int GridCode = 0;            // code whose glyph the grid holds
  int KeyPending = 0;          // -1: dispatch CurrentKey without reading the keyboard
  std::string CurrentKey;      // KeyCode being dispatched
  int ScanCode = 0;            // scan byte of the newest key in the queue
  int CharCode = 0;            // character byte of that key
  GlyphGrid Grid{};            // the glyph under edit
  std::string GlyphClipboard;  // empty, or the 16 grid rows joined (128 bytes)
  std::string CopySourceName;  // source first offered by the copy command
  int HelpChoice = 1;          // help list entry last chosen
  std::string HelpItems;       // the help list, built on first use
  std::string CopyExitKeys;    // Up and Down, for the copy dialog's fields
  std::string MenuItems;       // the six 6-character items of the menu bar
  int MenuChoice = 1;          // current item of the menu bar
  int MenuResult = 0;          // result of the last show-only drawing of the bar
  std::string CharTable;       // the characters 0..255 in order
  int StripRow = 0;            // highlighted strip cell: row 0..3
  int StripColumn = 0;         //   and column 0..63
  ColumnBitTable ColumnBit{};  // grid column -> bit value
  platform::machine::RegisterBlock Registers{};  // the block of InstallFont
  platform::machine::MemoryBlock FontBuffer;     // InstallFont's 4096 bytes, kept after the call
  int QuitAnswer = 2;                            // 1 "Ano", 2 "Ne"
  std::string YesNoItems;                        // "AnoNe "
};

// Stores the grid as the glyph of GridCode in the font file (16 one-byte writes).
void WriteGlyph(EditorState& ed);

}  // namespace app
