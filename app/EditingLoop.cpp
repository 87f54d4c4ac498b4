// The editing loop: one key per pass, dispatched through a fixed key table,
// and the F9 browse of the character strip.
//
// The grid reaches the font file only when the editor leaves a modified glyph
// (SelectGlyph), before the quit question, through the menu commands, and when
// the program is ended from outside while a change is pending.
#include "app/EditingLoop.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/Commands.h"
#include "app/HelpScreen.h"
#include "app/MainScreen.h"
#include "app/MainScreenPointer.h"
#include "app/Transformations.h"
#include "platform/machine/Errors.h"
#include "services/Justify.h"
#include "services/KeyBuffer.h"
#include "services/TruthValue.h"
#include "textui/ColourPairs.h"
#include "textui/RefusalTone.h"
#include "textui/Toolkit.h"

namespace app {

namespace {

namespace scan = platform::keys::scan;
namespace character = platform::keys::character;
using platform::keys::kCharacterKey;
using platform::keys::kExtendedKey;

enum class Pass { kGoOn, kQuit };

// --- cursor moves -------------------------------------------------------

template <typename Move>
void MoveCursor(EditorState& ed, Move move) {
  DrawGridCell(ed, kNormalColours);
  move(ed);
  DrawGridCell(ed, kCursorColours);
}

std::uint8_t& CellUnderCursor(EditorState& ed) {
  return ed.grid[ed.CursorRow][ed.CursorCol];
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
constexpr auto kKeyTable = std::to_array<KeyBinding>({
    {kExtendedKey<scan::kUp>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = (e.CursorRow + 15) % 16; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kDown>,
     [](EditorState& ed) {
       MoveCursor(ed, StepRow);
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kLeft>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = (e.CursorCol + 7) % 8; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kRight>,
     [](EditorState& ed) {
       MoveCursor(ed, StepColumn);
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kCtrlLeft>,  // stops at code 0
     [](EditorState& ed) {
       if (ed.CurrentCode > 0)
         GoToCode(ed, ed.CurrentCode - 1);
       else
         textui::RefusalTone(ed.pc.GetConsole());
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kCtrlRight>,  // stops at code 255
     [](EditorState& ed) {
       if (ed.CurrentCode < 255)
         GoToCode(ed, ed.CurrentCode + 1);
       else
         textui::RefusalTone(ed.pc.GetConsole());
       return Pass::kGoOn;
     }},
    {kCharacterKey<character::kEnter>,  // invert and go right
     [](EditorState& ed) {
       InvertCell(ed);
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = services::kTrue;
       return Pass::kGoOn;
     }},
    {kCharacterKey<character::kSpace>,  // invert in place
     [](EditorState& ed) {
       InvertCell(ed);
       DrawGridCell(ed, kCursorColours);
       ed.GlyphModified = services::kTrue;
       return Pass::kGoOn;
     }},
    {kCharacterKey<'1'>,  // set and go right
     [](EditorState& ed) {
       CellUnderCursor(ed) = 1;
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = services::kTrue;
       return Pass::kGoOn;
     }},
    {kCharacterKey<'0'>,  // clear and go right
     [](EditorState& ed) {
       CellUnderCursor(ed) = 0;
       MoveCursor(ed, StepColumn);
       ed.GlyphModified = services::kTrue;
       return Pass::kGoOn;
     }},
    {kCharacterKey<character::kBackspace>,  // invert and go down
     [](EditorState& ed) {
       InvertCell(ed);
       MoveCursor(ed, StepRow);
       ed.GlyphModified = services::kTrue;
       return Pass::kGoOn;
     }},
    {kCharacterKey<character::Ctrl('C')>, Then<CopyGlyph>},
    {kCharacterKey<character::Ctrl('V')>, Then<PasteGlyph>},
    {kCharacterKey<character::Ctrl('U')>, Then<RevertGlyph>},
    {kCharacterKey<character::Ctrl('I')>, Then<InvertGlyph>},
    {kCharacterKey<character::Ctrl('X')>, Then<FlipGlyphVertical>},
    {kCharacterKey<character::Ctrl('Y')>, Then<MirrorGlyph>},
    {kExtendedKey<scan::kCtrlHome>, Then<RotateGlyphLeft>},
    {kExtendedKey<scan::kCtrlEnd>, Then<RotateGlyphRight>},
    {kExtendedKey<scan::kCtrlPgUp>, Then<RotateGlyphUp>},
    {kExtendedKey<scan::kCtrlPgDn>, Then<RotateGlyphDown>},
    {kCharacterKey<character::Ctrl('R')>, Then<ClearGlyph>},
    {kExtendedKey<scan::kHome>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = 0; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kEnd>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorCol = 7; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kPgUp>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = 0; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kPgDn>,
     [](EditorState& ed) {
       MoveCursor(ed, [](EditorState& e) { e.CursorRow = 15; });
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kF10>,  // the command menu; "Konec" ends without storing the grid
     [](EditorState& ed) {
       RunCommandMenu(ed);
       return ed.MenuChoice == kQuit ? Pass::kQuit : Pass::kGoOn;
     }},
    {kExtendedKey<scan::kF9>,
     [](EditorState& ed) {
       BrowseCharTable(ed);
       SetActiveFrame(ed, kGridFrame);
       return Pass::kGoOn;
     }},
    {kExtendedKey<scan::kF1>, Then<ShowHelp>},
    {kCharacterKey<character::kEsc>,  // store the grid, then ask
     [](EditorState& ed) {
       WriteGlyph(ed);
       ConfirmQuit(ed);
       return ed.QuitAnswer == textui::kAnswerYes ? Pass::kQuit : Pass::kGoOn;
     }},
});

void ShowCurrentCode(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(12, 72);
  console.WriteLine(services::PadLeft(" " + std::to_string(ed.CurrentCode), 3));
}

// One pass of the loop: show the code, take a key, act on it.
Pass RunOnePass(EditorState& ed) {
  ShowCurrentCode(ed);
  bool typed = false;
  if (!services::IsTrue(ed.KeyPending)) WaitForKeyOrPointer(ed);
  if (services::IsTrue(ed.KeyPending)) {
    ed.KeyPending = services::kFalse;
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
  if (ed.ScanCode == scan::kCtrlUp)
    GoToCode(ed, (ed.CurrentCode + 192) % 256);
  else if (ed.ScanCode == scan::kCtrlDown)
    GoToCode(ed, (ed.CurrentCode + 64) % 256);
  return Pass::kGoOn;
}

// --- F9 -------------------------------------------------------------------

// A key typed after the browse began, or a left click on a strip cell.
struct BrowseInput {
  std::string key;
  std::optional<int> clickedCode;
};

BrowseInput WaitForFreshInput(EditorState& ed) {
  platform::machine::Console& console = ed.pc.GetConsole();
  while (!console.PollKey().empty()) {
  }
  for (;;) {
    std::string key = console.PollKey();
    if (!key.empty()) return {.key = std::move(key), .clickedCode = std::nullopt};
    const std::optional<platform::machine::PointerEvent> event = ed.ui.mouse.Poll(ed.pc);
    if (!event || event->action != platform::machine::PointerAction::kPress ||
        event->button != platform::machine::MouseButton::kLeft)
      continue;
    if (std::optional<int> code = StripCodeAt(event->cell.Row1(), event->cell.Column1())) {
      ed.ui.mouse.ClaimClick();  // the pick ends the browse: the rest of the click is done
      return {.key = "", .clickedCode = code};
    }
  }
}

// The new code for a key of the strip browse; the same code when the key
// means nothing there.
int BrowseTarget(int code, const std::string& key) {
  if (key.size() == 1) return platform::keys::CharacterOfKey(key);
  if (!platform::keys::IsExtendedKey(key)) return code;
  switch (platform::keys::ScanOfKey(key)) {
    case scan::kUp:
      return (code + 192) % 256;  // one strip row up
    case scan::kDown:
      return (code + 64) % 256;
    case scan::kLeft:
      return (code + 255) % 256;
    case scan::kRight:
      return (code + 1) % 256;
    case scan::kHome:
      return code - code % 64;  // start of the strip row
    case scan::kEnd:
      return code - code % 64 + 63;  // end of the strip row
    default:
      return code;
  }
}

// The browse ended from outside: the grid's code is the saved one again.
void PutBack(EditorState& ed, int savedCode) {
  ed.GridCode = savedCode;
  ed.CurrentCode = savedCode;
}

}  // namespace

void BrowseCharTable(EditorState& ed) {
  const int savedCode = ed.CurrentCode;
  SetActiveFrame(ed, kStripFrame);
  // The highlight moves GridCode along while the grid still holds the glyph
  // of the saved code: put it back if the program is ended from here, so a
  // pending change is stored where it belongs.
  try {
    for (;;) {
      const BrowseInput input = WaitForFreshInput(ed);
      const std::string& key = input.key;
      if (input.clickedCode) {
        // As the arrows to that cell and Enter.
        ed.CurrentCode = *input.clickedCode;
        HighlightStripCode(ed);
      }
      if (key == platform::keys::kEnterKey || input.clickedCode) {
        ed.GridCode = savedCode;
        SelectGlyph(ed);
        return;
      }
      if (key == platform::keys::kEscKey) {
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
    PutBack(ed, savedCode);
    throw;
  } catch (const platform::machine::DisplayFailure&) {
    PutBack(ed, savedCode);
    throw;
  }
}

void RunEditor(EditorState& ed) {
  SetUpEditor(ed);
  // Ended from outside, or by a display that cannot go on: the change under
  // edit is kept before the run ends (the font file itself is sound).
  auto keepTheChange = [&ed] {
    if (ed.font.IsOpen()) StoreGlyphIfModified(ed);
  };
  try {
    while (RunOnePass(ed) == Pass::kGoOn) {
    }
  } catch (const platform::machine::Terminated&) {
    keepTheChange();
    throw;
  } catch (const platform::machine::DisplayFailure&) {
    keepTheChange();
    throw;
  }
}

}  // namespace app
