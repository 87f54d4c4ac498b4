// The program's entry: the command line, its three roads and the common exit.
#include "app/StartUp.h"

#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "app/HelpScreen.h"
#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Text.h"
#include "services/DiskServices.h"
#include "services/FileServices.h"
#include "textui/ColourPairs.h"
#include "textui/YesNoQuestion.h"

namespace app {

namespace {

// The font file a name on the command line means: the name with ".FON"
// added, unless it already ends in ".FON" (the command line is upper-cased, so
// any case), as shell completion gives it. A second extension would name a
// file that DOS cannot create.
std::string FontFileNameFor(const std::string& fontName) {
  constexpr std::string_view kExtension = ".FON";
  if (platform::text::UpperAscii(fontName).ends_with(kExtension)) return fontName;
  return fontName + std::string(kExtension);
}

void WriteUsage(platform::machine::Console& console) {
  textui::SetColours(console, textui::colours::kUsage);
  console.WriteLine(UsageTitleLine());
  console.WriteLine("Umožňuje přepisování a instalaci uživatelských fontů.        "_cp);
  console.WriteLine("Použití: ZNAKOPIS [název fontového souboru bez koncovky [/i]]"_cp);
  console.WriteLine("       - Vyvolá editaci nebo pouze instaluje zvolený font.   "_cp);
  console.WriteLine("         ZNAKOPIS /?                                         "_cp);
  console.WriteLine("       - Vyvolá tuto nápovědu.                               "_cp);
  console.WriteLine("");
}

// Asks on page 1 whether to create the missing font file; true for "Ano".
bool AskToCreate(EditorState& ed) {
  platform::machine::Console& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  console.Locate(5, 2);
  console.WriteLine(std::string("Soubor "_cp) + ed.fontFileName +
                    std::string(" neexistuje, založit?"_cp));
  return textui::AskYesNo(ed.ui, {.row = 7, .column = 3, .step = 10, .options = {.cyclic = true}});
}

// Leaves page 1 blank and gives the user's screen back.
void CommonExit(platform::machine::Console& console) {
  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  console.SelectPages(0, 0);
}

}  // namespace

std::string BuildCommandLine(const std::string& raw) {
  std::string text = raw.substr(0, raw.find_first_of(std::string("\r\0", 2)));
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  text = text.substr(first);
  text.erase(text.find_last_not_of(' ') + 1);
  return platform::text::UpperAscii(text);
}

int RunProgram(platform::machine::Pc& pc, const std::string& argumentText) {
  platform::machine::Console& console = pc.GetConsole();
  std::string commandLine = BuildCommandLine(argumentText);

  if (commandLine == "/?") {
    WriteUsage(console);
    return 0;
  }

  std::size_t blank = commandLine.find(' ');
  std::string fontName = commandLine.substr(0, blank);
  std::string optionText;
  if (blank != std::string::npos) {
    optionText = commandLine.substr(blank);
    optionText.erase(0, optionText.find_first_not_of(' '));
  }

  textui::Toolkit ui{pc, {}, {}};
  EditorState ed(ui);

  if (optionText == "/I") {
    ed.fontFileName = FontFileNameFor(fontName);
    if (services::FileExists(pc, ed.fontFileName) != 0) {
      ed.font.OpenToRead(pc, ed.fontFileName);
      InstallFont(ed);
      ed.font.Close();
      textui::SetColours(console, textui::colours::kBox);
      console.WriteLine(std::string("Font "_cp) + ed.fontFileName + std::string(" instalován."_cp));
      return 0;
    }
  }

  // A name taken by a folder or a device is neither a font to install nor one
  // to create: say so before the screen changes.
  if (!commandLine.empty()) pc.RequireRegularFile(FontFileNameFor(fontName));

  std::string currentDrive;
  ed.startDir = services::CurrentDir(pc, currentDrive);

  console.SelectPages(1, 1);
  console.SetTextWindow(1, platform::machine::kScreenRows);

  if (commandLine.empty()) {
    ChooseFontFile(ed);
  } else {
    ed.fontFileName = FontFileNameFor(fontName);
    if (services::FileExists(pc, ed.fontFileName) != -1 && !AskToCreate(ed)) {
      console.SelectPages(0, 0);
      return 0;
    }
  }

  if (!ed.fontFileName.empty()) {
    textui::SetColours(console, textui::colours::kText);
    console.Clear();
    ed.font.Open(pc, ed.fontFileName);
    RunEditor(ed);
  }
  CommonExit(console);
  return 0;
}

}  // namespace app
