// The editing loop: one key per pass, dispatched through a fixed key table,
// and the F9 browse of the character strip.
//
// The grid reaches the font file only when the editor leaves a modified glyph
// (SelectGlyph), before the quit question, through the menu commands, and when
// the program is ended from outside while a change is pending.
#include "app/EditingLoop.h"

#include <array>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/HelpScreen.h"
#include "app/MainScreen.h"
#include "app/Transformations.h"
#include "platform/machine/Errors.h"
#include "services/Justify.h"
#include "services/KeyBuffer.h"
#include "textui/Toolkit.h"

namespace app {

namespace {

using namespace std::string_view_literals;

// Scan codes of the enhanced keyboard's Ctrl+Up and Ctrl+Down, recognised by
// the newest key in the queue because they have no entry of their own.
constexpr int kCtrlUpScan = 141;
constexpr int kCtrlDownScan = 145;

enum class Pass { kGoOn, kQuit };

// --- cursor moves -------------------------------------------------------

template <typename Move>
void MoveCursor(EditorState& ed, Move move) {
  DrawGridCell(ed, 0);
  move(ed);
  DrawGridCell(ed, 1);
}

std::uint8_t& CellUnderCursor(EditorState& ed) {
  return ed.Grid[ed.CursorRow][ed.CursorCol];
}

void InvertCell(EditorState& ed) {
  std::uint8_t& cell = CellUnderCursor(ed);
  cell = cell != 0 ? 0 : 1;
}

void StepColumn(EditorState& ed) {
  ed.CursorCol = (ed.CursorCol + 1) % 8;
}
void StepRow(EditorState& ed) {
  ed.CursorRow = (ed.CursorRow + 1) % 16;
}

// --- code moves -----------------------------------------------------------

void RefusalTone(EditorState& ed) {
  ed.pc.GetConsole().Sound(5000, 1);
}

void GoToCode(EditorState& ed, int code) {
  ed.CurrentCode = code;
  SelectGlyph(ed);
}

// --- the key table --------------------------------------------------------

using KeyAction = Pass (*)(EditorState&);

// An action that never ends the loop.
template <void (*Operation)(EditorState&)>
Pass Then(EditorState& ed) {
  Operation(ed);
  return Pass::kGoOn;
}

struct KeyBinding {
  std::string_view key;  // KeyCode: one byte, or byte 0 and the scan code
  KeyAction action;
};

// Checked in this order; the first entry whose key matches acts.
constexpr std::array<KeyBinding, 30> kKeyTable = {{
    {"\0\x48"sv,  // Up
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = (e.CursorRow + 15) % 16; });
       return Pass::kGoOn;
     }},
    {"\0\x50"sv,  // Down
     [](EditorState& ed) {
       MoveCursor(ed, StepRow);
       return Pass::kGoOn;
     }},
    {"\0\x4B"sv,  // Left
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = (e.CursorCol + 7) % 8; });
       return Pass::kGoOn;
     }},
    {"\0\x4D"sv,  // Right
     [](EditorState& ed) {
       MoveCursor(ed, StepColumn);
       return Pass::kGoOn;
     }},
    {"\0\x73"sv,  // Ctrl+Left: stops at code 0
     [](EditorState& ed) {
       if (ed.CurrentCode > 0)
         GoToCode(ed, ed.CurrentCode - 1);
       else
         RefusalTone(ed);
       return Pass::kGoOn;
     }},
    {"\0\x74"sv,  // Ctrl+Right: stops at code 255
     [](EditorState& ed) {
       if (ed.CurrentCode < 255)
         GoToCode(ed, ed.CurrentCode + 1);
       else
         RefusalTone(ed);
       return Pass::kGoOn;
     }},
    {"\r"sv,  // Enter: invert and go right
     [](EditorState& ed) {
       InvertCell(ed);
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = -1;
       return Pass::kGoOn;
     }},
    {" "sv,  // Space: invert in place
     [](EditorState& ed) {
       InvertCell(ed);
       DrawGridCell(ed, 1);
       ed.GlyphModified = -1;
       return Pass::kGoOn;
     }},
    {"1"sv,  // set and go right
     [](EditorState& ed) {
       CellUnderCursor(ed) = 1;
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = -1;
       return Pass::kGoOn;
     }},
    {"0"sv,  // clear and go right
     [](EditorState& ed) {
       CellUnderCursor(ed) = 0;
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = -1;
       return Pass::kGoOn;
     }},
    {"\x08"sv,  // Backspace: invert and go down
     [](EditorState& ed) {
       InvertCell(ed);
       MoveCursor(ed, StepRow);
       ed.GlyphModified = -1;
       return Pass::kGoOn;
     }},
    {"\x03"sv, Then<CopyGlyph>},           // Ctrl+C
    {"\x16"sv, Then<PasteGlyph>},          // Ctrl+V
    {"\x15"sv, Then<RevertGlyph>},         // Ctrl+U
    {"\x09"sv, Then<InvertGlyph>},         // Ctrl+I
    {"\x18"sv, Then<FlipGlyphVertical>},   // Ctrl+X
    {"\x19"sv, Then<MirrorGlyph>},         // Ctrl+Y
    {"\0\x77"sv, Then<RotateGlyphLeft>},   // Ctrl+Home
    {"\0\x75"sv, Then<RotateGlyphRight>},  // Ctrl+End
    {"\0\x84"sv, Then<RotateGlyphUp>},     // Ctrl+PgUp
    {"\0\x76"sv, Then<RotateGlyphDown>},   // Ctrl+PgDn
    {"\x12"sv, Then<ClearGlyph>},          // Ctrl+R
    {"\0\x47"sv,                           // Home
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = 0; });
       return Pass::kGoOn;
     }},
    {"\0\x4F"sv,  // End
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = 7; });
       return Pass::kGoOn;
     }},
    {"\0\x49"sv,  // PgUp
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = 0; });
       return Pass::kGoOn;
     }},
    {"\0\x51"sv,  // PgDn
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = 15; });
       return Pass::kGoOn;
     }},
    {"\0\x44"sv,  // F10: the command menu; "Konec" ends without storing the grid
     [](EditorState& ed) {
       RunCommandMenu(ed);
       return ed.MenuChoice == 5 ? Pass::kQuit : Pass::kGoOn;
     }},
    {"\0\x43"sv,  // F9
     [](EditorState& ed) {
       BrowseCharTable(ed);
       SetActiveFrame(ed, 2);
       return Pass::kGoOn;
     }},
    {"\0\x3B"sv, Then<ShowHelp>},  // F1
    {"\x1b"sv,                     // Esc: store the grid, then ask
     [](EditorState& ed) {
       WriteGlyph(ed);
       ConfirmQuit(ed);
       return ed.QuitAnswer == 1 ? Pass::kQuit : Pass::kGoOn;
     }},
}};
static_assert(kKeyTable.size() == 30);

void ShowCurrentCode(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  console.SetColour(7, 0);
  console.Locate(12, 72);
  console.WriteLine(services::PadLeft(" " + std::to_string(ed.CurrentCode), 3));
}

// One pass of the loop: show the code, take a key, act on it.
Pass RunOnePass(EditorState& ed) {
  ShowCurrentCode(ed);
  bool typed = false;
  if (ed.KeyPending == -1) {
    ed.KeyPending = 0;
  } else {
    services::ReadKeyBuffer(ed.pc, ed.ScanCode, ed.CharCode, ed.CurrentKey, "wr");
    typed = true;
  }
  for (const KeyBinding& binding : kKeyTable)
    if (ed.CurrentKey == binding.key) return binding.action(ed);

  // Ctrl+Up and Ctrl+Down are known only by the scan code of the newest key.
  // A key handed back by the help screen was not read here, so the scan code
  // still belongs to an older key and must not move the code.
  if (!typed) return Pass::kGoOn;
  if (ed.ScanCode == kCtrlUpScan)
    GoToCode(ed, (ed.CurrentCode + 192) % 256);
  else if (ed.ScanCode == kCtrlDownScan)
    GoToCode(ed, (ed.CurrentCode + 64) % 256);
  return Pass::kGoOn;
}

// --- F9 -------------------------------------------------------------------

std::string WaitForFreshKey(platform::machine::Console& console) {
  while (!console.PollKey().empty()) {
  }
  for (;;) {
    std::string key = console.PollKey();
    if (!key.empty()) return key;
  }
}

// The new code for a key of the strip browse; the same code when the key
// means nothing there.
int BrowseTarget(int code, const std::string& key) {
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  if (key.size() != 2 || key[0] != '\0') return code;
  switch (static_cast<unsigned char>(key[1])) {
    case 72:
      return (code + 192) % 256;  // Up: one strip row up
    case 80:
      return (code + 64) % 256;  // Down
    case 75:
      return (code + 255) % 256;  // Left
    case 77:
      return (code + 1) % 256;  // Right
    case 71:
      return code - code % 64;  // Home: start of the strip row
    case 79:
      return code - code % 64 + 63;  // End: end of the strip row
    default:
      return code;
  }
}

}  // namespace

void BrowseCharTable(EditorState& ed) {
  const int savedCode = ed.CurrentCode;
  SetActiveFrame(ed, 1);
  // The highlight moves GridCode along while the grid still holds the glyph
  // of the saved code: put it back if the program is ended from here, so a
  // pending change is stored where it belongs.
  try {
    for (;;) {
      const std::string key = WaitForFreshKey(ed.pc.GetConsole());
      if (key == textui::kEnterKey) {
        ed.GridCode = savedCode;
        SelectGlyph(ed);
        return;
      }
      if (key == textui::kEscKey) {
        ed.CurrentCode = savedCode;
        HighlightStripCode(ed);
        return;
      }
      const int target = BrowseTarget(ed.CurrentCode, key);
      if (target != ed.CurrentCode) {
        ed.CurrentCode = target;
        HighlightStripCode(ed);
      }
    }
  } catch (const platform::machine::Terminated&) {
    ed.GridCode = savedCode;
    ed.CurrentCode = savedCode;
    throw;
  }
}

void RunEditor(EditorState& ed) {
  SetUpEditor(ed);
  try {
    while (RunOnePass(ed) == Pass::kGoOn) {
    }
  } catch (const platform::machine::Terminated&) {
    // Ended from outside: keep the change under edit before the run ends.
    if (ed.GlyphModified != 0 && ed.Font.IsOpen()) WriteGlyph(ed);
    throw;
  }
}

}  // namespace app
