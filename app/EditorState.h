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
#include "services/TruthValue.h"
#include "textui/Toolkit.h"
#include "textui/YesNoQuestion.h"

namespace app {

// The six items of the menu bar, in the order of MenuItems: the values of
// MenuChoice.
enum MenuItem { kCopy = 1, kOpen, kNew, kInstall, kQuit, kHelp };
inline constexpr int kMenuItemCount = kHelp;

struct EditorState {
  explicit EditorState(textui::Toolkit& toolkit) : ui(toolkit), pc(toolkit.pc) {}

  textui::Toolkit& ui;
  platform::machine::Pc& pc;

  // The fields the program's interface documents keep their upper camel
  // case names there; the fence below holds those alone.
  // NOLINTBEGIN(readability-identifier-naming)

  // --- the font file ---
  std::string FontFileName;    // name of the font file to open (start-up, dialogs)
  std::string OpenFileName;    // name under which font was opened
  std::string StartDir;        // where the font-selection dialog starts
  std::string CopySourceName;  // source first offered by the copy command

  // --- the glyph under edit ---
  int CurrentCode = 0;                   // code selected for editing
  int GridCode = 0;                      // code whose glyph the grid holds
  int GlyphModified = services::kFalse;  // true when the grid changed since loaded or written
  int CursorRow = 0;                     // 0..15
  int CursorCol = 0;                     // 0..7
  ColumnBitTable ColumnBit{};            // grid column -> bit value
  std::string GlyphClipboard;            // empty, or the 16 grid rows joined (128 bytes)

  // --- the key being dispatched ---
  int KeyPending = services::kFalse;  // true: dispatch CurrentKey without reading the keyboard
  std::string CurrentKey;             // KeyCode being dispatched
  int ScanCode = 0;                   // scan byte of the newest key in the queue
  int CharCode = 0;                   // character byte of that key

  // --- the character strip ---
  std::string CharTable;  // the characters 0..255 in order

  // --- menus, questions and dialogs ---
  std::string MenuItems;               // the six 6-character items of the menu bar
  int MenuChoice = kCopy;              // current item of the menu bar
  int MenuResult = 0;                  // result of the last show-only drawing of the bar
  std::string YesNoItems;              // "AnoNe "
  int QuitAnswer = textui::kAnswerNo;  // answer of the quit question: kAnswerYes or kAnswerNo
  int HelpChoice = 1;                  // help list entry last chosen
  std::string HelpItems;               // the help list, built on first use

  // --- installing the font ---
  platform::machine::RegisterBlock RegisterBlock{};  // the block of InstallFont

  // NOLINTEND(readability-identifier-naming)

  // --- the program's own state, beside the documented fields ---
  FontFile font;                              // the open font file
  GlyphGrid grid{};                           // the glyph under edit
  int stripRow = 0;                           // highlighted strip cell: row 0..3
  int stripColumn = 0;                        //   and column 0..63
  std::string copyExitKeys;                   // Up and Down, for the copy dialog's fields
  platform::machine::MemoryBlock fontBuffer;  // InstallFont's 4096 bytes, kept after the call

  // The pointer.
  struct GridStroke {
    std::uint8_t value = 1;                  // what the held button paints
    std::optional<int> lastRow, lastColumn;  // the cell painted last, if on the grid
  };
  std::optional<GridStroke> stroke;    // a button went down on the grid and is held
  int wheelSteps = 0;                  // wheel steps not acted on yet (positive: next codes)
  std::optional<int> clickedMenuItem;  // the menu item a click on the bar runs
};

// Stores the grid as the glyph of GridCode in the font file (16 one-byte writes).
void WriteGlyph(EditorState& ed);
// Stores the grid when it changed, and marks it stored.
void StoreGlyphIfModified(EditorState& ed);

}  // namespace app
