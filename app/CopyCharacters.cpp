// "Kopie": the one-line dialog on row 1 that copies a run of glyphs from a
// source font file to the code under edit.
//
// Row 1 reads "Zkopíruj [count] znaků od kódu [code] Ze souboru: name". Four
// elements take the keyboard in turn (the button "Zkopíruj", the count
// field, the code field and the button "Ze souboru:"); the arrow keys move
// between them, Enter on a button acts, Esc leaves. A left click on another
// element moves into it; a click on the button that has the keyboard presses
// it, as Enter does. The dialog ends after one
// copy, after the code error message, or on Esc; the font file stays open
// all the while.
#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/Commands.h"
#include "app/MainScreen.h"
#include "platform/machine/Memory.h"
#include "platform/text/Text.h"
#include "services/Justify.h"
#include "textui/ChoiceMenu.h"
#include "textui/ColourPairs.h"
#include "textui/EditField.h"
#include "textui/RefusalTone.h"

namespace app {
namespace {

// Keyboard focus of the dialog.
enum Focus { kLeave = -1, kCopyButton = 0, kCountField = 1, kCodeField = 2, kSourceButton = 3 };
constexpr int kElementCount = 4;

// The cells of row 1 where each element takes a click, in the order of Focus:
// a button's lead cell, label and tail cell; a field's three digits.
struct ElementCells {
  int left, right;
};
constexpr auto kElementCells = std::to_array<ElementCells>({{1, 10}, {12, 14}, {30, 32}, {34, 46}});
static_assert(kElementCells.size() == kElementCount);

// The elements that do not have the keyboard, as areas whose click ends the
// one that has it (with no key: the dialog looks at where the click was).
std::vector<textui::ClickArea> OtherElements(int focus) {
  std::vector<textui::ClickArea> areas;
  for (int e = 0; e < kElementCount; ++e) {
    if (e == focus) continue;
    const ElementCells cells = kElementCells[e];
    areas.push_back({.top = 1, .left = cells.left, .bottom = 1, .right = cells.right, .key = ""});
  }
  return areas;
}

// The element under a click that ended the one with the keyboard.
int ClickedElement(platform::machine::ScreenCell click, int focus) {
  for (int e = 0; e < kElementCount; ++e)
    if (click.Column1() >= kElementCells[e].left && click.Column1() <= kElementCells[e].right)
      return e;
  return focus;
}

namespace keys = platform::keys;
const std::string kUpKey = keys::ExtendedKey(keys::scan::kUp);
const std::string kDownKey = keys::ExtendedKey(keys::scan::kDown);
const std::string kLeftKey = keys::ExtendedKey(keys::scan::kLeft);
const std::string kRightKey = keys::ExtendedKey(keys::scan::kRight);

// The source name as row 1 shows it from column 48.
std::string ShownSourceName(const std::string& name) {
  if (name.size() <= 34) return name;
  return "\x11\x11" + name.substr(name.size() - 16);
}

// The value of a field's digits; blanks do not count, all blanks is 0.
int FieldValue(const std::string& text) {
  int value = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

textui::ChoiceMenuArgs Button(int column, std::string_view label, const char* options) {
  const int width = static_cast<int>(label.size());
  return {.firstRow = 1,
          .firstCol = column,
          .itemCount = 1,
          .visibleCount = 1,
          .itemWidth = width,
          .rowStep = 0,
          .colStep = 0,
          .items = std::string(label),
          .initialItem = 1,
          .colours = textui::kMenuOnBlack,
          .options = options,
          .exitKeys = platform::keys::kEscKey,
          .marks = ""};
}

// A one-shot button; the result goes to MenuResult as the menu bar's does.
void RunButton(EditorState& ed, int column, std::string_view label, const char* options,
               std::vector<textui::ClickArea> clickAreas = {}) {
  textui::ChoiceMenuArgs button = Button(column, label, options);
  button.chosenItem = ed.MenuResult;
  button.clickAreas = std::move(clickAreas);
  textui::ChoiceMenu(ed.ui, button);
  ed.MenuResult = button.chosenItem;
}

// A three-digit field: "s" paints it, "y" edits it with the old text
// highlighted, so that the first digit typed replaces it.
std::string RunField(EditorState& ed, int column, const std::string& text, const char* options,
                     std::vector<textui::ClickArea> clickAreas = {}) {
  textui::EditFieldArgs field{.row = 1,
                              .column = column,
                              .width = 3,
                              .text = text,
                              .start = 1,
                              .colours = "",
                              .options = options,
                              .exitKeys = platform::keys::kEscKey + kUpKey + kDownKey,
                              .mask = "@N",
                              .picture = "",
                              .clickAreas = std::move(clickAreas)};
  return textui::EditField(ed.ui, field);
}

void DrawDialogRow(EditorState& ed, const std::string& countText, const std::string& codeText) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  // The label's byte 96h is "ů" of the Kamenický code page, written unchanged.
  const std::string row = std::string(15, ' ') + "znak\x96" + std::string(" od kódu"_cp) +
                          std::string(19, ' ') + ShownSourceName(ed.CopySourceName);
  console.Write(services::PadRight(row, 79));

  RunButton(ed, 2, "Zkopíruj"_cp, "sO");
  RunField(ed, 12, countText, "s");
  RunField(ed, 30, codeText, "s");
  RunButton(ed, 35, "Ze souboru:"_cp, "sO");
}

void ShowCodeError(EditorState& ed, const std::string& codeText) {
  auto& console = ed.pc.GetConsole();
  textui::RefusalTone(console);
  textui::SetColours(console, textui::colours::kRefusal);
  console.Locate(1, 1, false);
  console.Write(services::PadRight(
      std::string("Ascii kód "_cp) + codeText + std::string(" neexistuje ! (stiskni cokoliv)"_cp),
      platform::machine::kScreenColumns));
  while (console.PollKey().empty()) {
  }
}

// The glyphs code..code+count-1 of the copy source. The open font is read
// through its own handle: by now its name may lead to another file (a real
// file under the alias it was opened by, or one another program renamed into
// its place), and the copy must come from the font the user sees. Any other
// source is only read: a write-protected font of full size serves too; a
// short one is still brought to 4096 bytes first.
std::string ReadSourceRun(EditorState& ed, int code, int count) {
  const auto offset = static_cast<std::uint32_t>(16 * code);
  const auto size = static_cast<std::uint32_t>(16 * std::max(count, 0));
  if (ed.CopySourceName == ed.OpenFileName) return size > 0 ? ed.font.Read(offset, size) : "";
  FontFile source;
  source.OpenToRead(ed.pc, ed.CopySourceName);
  std::string glyphs = size > 0 ? source.Read(offset, size) : "";
  source.Close();
  return glyphs;
}

// Copies count glyphs from code on of the source file to CurrentCode on of
// the open font. The run is cut at code 255 on both sides, so that nothing is
// written behind the 4096-byte font image. The font under edit stays open
// throughout, so the copy lands in the very file that was opened and locked.
void CopyRun(EditorState& ed, int code, int count) {
  count = std::min({count, 256 - code, 256 - ed.CurrentCode});
  StoreGlyphIfModified(ed);
  // All glyphs are read before any is written, so overlapping runs inside
  // one font copy unchanged.
  const std::string glyphs = ReadSourceRun(ed, code, count);
  if (!glyphs.empty()) ed.font.Write(static_cast<std::uint32_t>(16 * ed.CurrentCode), glyphs);
  SelectGlyph(ed);
}

void ChooseSource(EditorState& ed) {
  ChooseFontFileOnPage2(ed);
  if (!ed.FontFileName.empty()) ed.CopySourceName = ed.FontFileName;
  ed.FontFileName = ed.OpenFileName;

  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 48);
  console.Write(services::PadRight(ShownSourceName(ed.CopySourceName), 32));
}

}  // namespace

void CopyCharacters(EditorState& ed) {
  std::string countText = services::PadRight("1", 3);
  std::string codeText = services::PadRight(std::to_string(ed.CurrentCode), 3);
  DrawDialogRow(ed, countText, codeText);

  int focus = kCopyButton;
  while (focus != kLeave) {
    switch (focus) {
      case kCopyButton:
        RunButton(ed, 2, "Zkopíruj"_cp, "O", OtherElements(focus));
        break;
      case kCountField:
        countText = RunField(ed, 12, countText, "y", OtherElements(focus));
        break;
      case kCodeField:
        codeText = RunField(ed, 30, codeText, "y", OtherElements(focus));
        break;
      case kSourceButton:
        RunButton(ed, 35, "Ze souboru:"_cp, "O", OtherElements(focus));
        break;
      default:
        return;
    }

    const std::string& key = ed.ui.MenuExitKey;
    if (ed.ui.exitClick) {
      focus = ClickedElement(*ed.ui.exitClick, focus);
    } else if (key == kUpKey || key == kLeftKey) {
      focus = (focus + kElementCount - 1) % kElementCount;
    } else if (key == kDownKey || key == kRightKey) {
      focus = (focus + 1) % kElementCount;
    } else if (key == platform::keys::kEscKey) {
      focus = kLeave;
    } else if (key == platform::keys::kEnterKey && focus == kCopyButton) {
      const int code = FieldValue(codeText);
      if (code > 255) {
        ShowCodeError(ed, codeText);
      } else {
        CopyRun(ed, code, FieldValue(countText));
      }
      focus = kLeave;
    } else if (key == platform::keys::kEnterKey && focus == kSourceButton) {
      ChooseSource(ed);
      focus = kCopyButton;
    }
  }
}

}  // namespace app
