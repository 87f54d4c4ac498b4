// "Nový": asks on row 1 for a bare name of up to 8 characters and makes
// NAME.FON, in the current directory of the process, the font being edited
// (created as 4096 zero bytes when it does not exist yet).
#include <string>

#include "app/Commands.h"
#include "platform/text/Text.h"
#include "services/Justify.h"
#include "textui/ColourPairs.h"
#include "textui/EditField.h"

namespace app {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void NewFontCommand(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  console.Write(services::PadRight("Založení nového fontu:           ( zadej název )"_cp, 79));

  // Digits, letters and the underscore only; typed letters become capitals.
  textui::EditFieldArgs field{.row = 1,
                              .column = 24,
                              .width = 8,
                              .text = std::string(8, ' '),
                              .start = 1,
                              .colours = "",
                              .options = "cu",
                              .exitKeys = platform::keys::kEscKey,
                              .mask = "@N@L@U_",
                              .picture = ""};
  std::string name = Trim(textui::EditField(ed.ui, field));
  if (ed.ui.MenuExitKey == platform::keys::kEscKey || name.empty()) return;

  // A blank inside the name comes from typing after an untouched position:
  // only the part before it counts.
  name = name.substr(0, name.find(' '));
  ed.FontFileName = name + ".FON";
  SwitchFontFile(ed);
}

}  // namespace app
