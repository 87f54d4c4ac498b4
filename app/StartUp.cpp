// The program's entry: the command line, its three roads and the common exit.
#include "app/StartUp.h"

#include <array>
#include <string>
#include <string_view>

#include "app/Commands.h"
#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "app/HelpScreen.h"
#include "platform/dos/DosNames.h"
#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/Text.h"
#include "services/DiskServices.h"
#include "services/FileServices.h"
#include "services/TruthValue.h"
#include "textui/ColourPairs.h"
#include "textui/YesNoQuestion.h"

namespace app {

namespace {

// The font file a name on the command line means, under the name DOS gives
// it: the name with ".FON" added, unless it already ends in ".FON" (the
// command line is upper-cased, so any case), as shell completion gives it,
// and then in the form DOS creates and finds it under, cut to 8.3 and in
// DOS's upper case, so that the question, the panel and the file created all
// name the same file. A second extension would name a file that DOS cannot
// create.
std::string FontFileNameFor(const std::string& fontName) {
  constexpr std::string_view kExtension = ".FON";
  if (platform::text::UpperAscii(fontName).ends_with(kExtension))
    return platform::dos::dosname::CreatedPath(fontName);
  return platform::dos::dosname::CreatedPath(fontName + std::string(kExtension));
}

void WriteUsage(platform::machine::Console& console) {
  textui::SetColours(console, textui::colours::kUsage);
  for (const std::string& line : UsageLines()) console.WriteLine(line);
}

// The name and the option of a command line, split at its first blank.
struct CommandWords {
  std::string fontName;
  std::string optionText;
};

CommandWords SplitCommandLine(const std::string& commandLine) {
  const std::size_t blank = commandLine.find(' ');
  CommandWords words{.fontName = commandLine.substr(0, blank), .optionText = ""};
  if (blank != std::string::npos) {
    words.optionText = commandLine.substr(blank);
    words.optionText.erase(0, words.optionText.find_first_not_of(' '));
  }
  return words;
}

// DOS hands a program at most 127 characters of arguments; a longer text
// could never have reached it, so it ends the run before the screen changes.
void RequireDosLength(const platform::machine::Pc& pc, const std::string& argumentText) {
  if (argumentText.size() > kDosCommandLineLimit) {
    pc.Fatal("command line",
             "longer than the " + std::to_string(kDosCommandLineLimit) + " characters DOS takes");
  }
}

// The install-only road for an existing file; false, with nothing done, when
// the file does not exist (the editor then offers to create it).
bool InstallIfPresent(EditorState& ed, const std::string& fontName) {
  ed.FontFileName = FontFileNameFor(fontName);
  if (!services::IsTrue(services::FileExists(ed.pc, ed.FontFileName))) return false;
  ed.font.OpenToRead(ed.pc, ed.FontFileName);
  InstallFont(ed);
  ed.font.Close();
  platform::machine::Console& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kBox);
  console.WriteLine(std::string("Font "_cp) + ed.FontFileName + std::string(" instalován."_cp));
  return true;
}

// From here on all drawing goes to page 1; page 0 keeps the user's screen.
void StartOnPageOne(EditorState& ed) {
  std::string currentDrive;
  ed.StartDir = services::CurrentDir(ed.pc, currentDrive);
  ed.YesNoItems = "AnoNe ";
  // The mouse driver is reset before the screen shows: a click on it counts
  // however soon it comes.
  ed.ui.mouse.Start(ed.pc);
  platform::machine::Console& console = ed.pc.GetConsole();
  console.SelectPages(1, 1);
  console.SetTextWindow(1, platform::machine::kScreenRows);
}

// Asks on page 1 whether to create the missing font file; true for "Ano".
bool AskToCreate(EditorState& ed) {
  platform::machine::Console& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  console.Locate(5, 2);
  console.WriteLine(std::string("Soubor "_cp) + ed.FontFileName +
                    std::string(" neexistuje, založit?"_cp));
  return textui::AskYesNo(ed.ui, {.row = 7,
                                  .column = 3,
                                  .step = 10,
                                  .items = ed.YesNoItems,
                                  .initialItem = textui::kAnswerYes,
                                  .options = "c"}) != textui::kAnswerNo;
}

// Chooses the font to edit: in the file dialog without a name (an empty
// FontFileName when the user gave up), else the named one, asking before a
// missing one is created. False when the user declined the creation.
bool ChooseFontToEdit(EditorState& ed, const std::string& fontName) {
  if (fontName.empty()) {
    ChooseFontFile(ed);
    return true;
  }
  ed.FontFileName = FontFileNameFor(fontName);
  return services::IsTrue(services::FileExists(ed.pc, ed.FontFileName)) || AskToCreate(ed);
}

void EditChosenFont(EditorState& ed) {
  platform::machine::Console& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  ed.font.Open(ed.pc, ed.FontFileName);
  RunEditor(ed);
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

std::array<std::string, 7> UsageLines() {
  return {UsageTitleLine(),
          std::string("Umožňuje přepisování a instalaci uživatelských fontů.        "_cp),
          std::string("Použití: ZNAKOPIS [název fontového souboru bez koncovky [/i]]"_cp),
          std::string("       - Vyvolá editaci nebo pouze instaluje zvolený font.   "_cp),
          std::string("         ZNAKOPIS /?                                         "_cp),
          std::string("       - Vyvolá tuto nápovědu.                               "_cp),
          ""};
}

int RunProgram(platform::machine::Pc& pc, const std::string& argumentText) {
  RequireDosLength(pc, argumentText);
  platform::machine::Console& console = pc.GetConsole();
  const std::string commandLine = BuildCommandLine(argumentText);
  if (commandLine == "/?") {
    WriteUsage(console);
    return 0;
  }
  const CommandWords words = SplitCommandLine(commandLine);

  textui::Toolkit ui{pc, {}, {}};
  EditorState ed(ui);
  if (words.optionText == "/I" && InstallIfPresent(ed, words.fontName)) return 0;

  // A name that cannot be a font (a folder or a device has it, or DOS refuses
  // its path) is neither one to install nor one to create: say so before the
  // screen changes.
  if (!commandLine.empty()) pc.RequireRegularFile(FontFileNameFor(words.fontName));

  StartOnPageOne(ed);
  if (!ChooseFontToEdit(ed, words.fontName)) {
    console.SelectPages(0, 0);
    return 0;
  }
  if (!ed.FontFileName.empty()) EditChosenFont(ed);
  CommonExit(console);
  return 0;
}

}  // namespace app
