// The help screen on video page 2, the quit question on row 1 and the
// show-only painting of the menu bar that both the question and the command
// menu leave behind.
#include "app/HelpScreen.h"

#include <array>
#include <string_view>

#include "platform/machine/Memory.h"
#include "platform/text/Text.h"
#include "services/Justify.h"
#include "services/TruthValue.h"
#include "textui/ChoiceMenu.h"
#include "textui/ColourPairs.h"
#include "textui/Frames.h"
#include "textui/YesNoQuestion.h"

namespace app {

namespace {

using platform::machine::kScreenColumns;
using platform::machine::kScreenRows;

using namespace std::string_view_literals;

// The program's title line: the full-screen dialogs centre it on row 1 and
// the usage text shows it with two trailing blanks. It fills its width, so
// centred it stands with 10 blanks on its left and 11 on its right.
constexpr std::string_view kTitle =
    "ZNAKOPIS 1.0 - editor obrazovkových fontů VGA 8x16 (c) 2026"_cp;
constexpr int kDialogTitleWidth = 59;
static_assert(kTitle.size() == kDialogTitleWidth);

// The fixed help text, one line per row from row 4 on, all at column 7.
constexpr auto kHelpText = std::to_array<std::string_view>({
    "Program ZNAKOPIS slouží ke tvorbě a zavádění uživatelských fontů"_cp,
    "v textovém režimu. Při spuštění ze systému možno zadat parametry,"_cp,
    "(viz ZNAKOPIS /?). Po zvolení určitého fontového souboru .FON se"_cp,
    "dostanete do dolního editačního okna (rozměr 8x16)."_cp,
    "Pohyb v editačním okně: Šipkové klávesy, Home, End, PageUp, PageDn."_cp,
    "Pohyb mezi znaky: levá/pravá Šipka + Ctrl"_cp,
    "Překreslování znaků: Mezerník, Enter, Backspace, 0 ,1"_cp,
    "F9 = ASCII tabulka, ovládání: Šipky, Home, End, lib.znak, Enter"_cp,
    "F10 = skok do menu, ovládání: Šipky, Enter nebo počáteční písmeno"_cp,
    "Další funkce:"_cp,
});

// The list of further functions: each entry and the key that choosing it
// hands back to the editing loop, which then acts as if it had been typed.
struct HelpEntry {
  std::string_view text;
  std::string_view plantedKey;
};
constexpr int kHelpEntryWidth = 47;
constexpr auto kHelpEntries = std::to_array<HelpEntry>({
    {"C+Ctrl = ulož znak do paměti"_cp, "\x03"sv},
    {"V+Ctrl = zkopíruj znak z paměti"_cp, "\x16"sv},
    {"U+Ctrl = zruš změny ve znaku"_cp, "\x15"sv},
    {"R+Ctrl = smaž znak"_cp, "\x12"sv},
    {"I+Ctrl = inverze"_cp, "\x09"sv},
    {"X+Ctrl = překlopení dle vodorovné osy"_cp, "\x18"sv},
    {"Y+Ctrl = překlopení dle svislé osy"_cp, "\x19"sv},
    {"Home+Ctrl = posun znaku doleva"_cp, "\0\x77"sv},
    {"End+Ctrl = posun znaku doprava"_cp, "\0\x75"sv},
    {"PgUp+Ctrl = posun znaku nahoru"_cp, "\0\x84"sv},
    {"PgDn+Ctrl = posun znaku dolů"_cp, "\0\x76"sv},
});

std::string BuildHelpItems() {
  std::string items;
  for (const HelpEntry& entry : kHelpEntries)
    items += services::PadRight(entry.text, kHelpEntryWidth);
  return items;
}

void DrawHelpText(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::BoxArgs box{.top = 3,
                      .left = 5,
                      .bottom = 23,
                      .right = 75,
                      .fg = textui::colours::kBox.foreground,
                      .bg = textui::colours::kBox.background,
                      .options = "se",
                      .frameChars = ""};
  textui::DrawBox(ed.pc, box);
  console.Locate(3, 30);
  console.WriteLine(" Hlavní nápověda "_cp);
  textui::SetColours(console, textui::colours::kBoxText);
  for (std::size_t i = 0; i < kHelpText.size(); ++i) {
    console.Locate(4 + static_cast<int>(i), 7);
    console.WriteLine(kHelpText[i]);
  }
  console.Locate(23, 33);
  console.WriteLine(" Esc = konec "_cp);
}

}  // namespace

std::string UsageTitleLine() {
  return DialogTitleLine() + "  ";
}

std::string DialogTitleLine() {
  return std::string(kTitle);
}

void DrawDialogBackground(platform::machine::Console& console) {
  console.Locate(1, 1);
  textui::SetColours(console, textui::colours::kHighlight);
  console.Write(services::CenterText(DialogTitleLine(), kScreenColumns));
  textui::SetColours(console, textui::colours::kText);
  console.Write(std::string((kScreenRows - 1) * kScreenColumns, '\xB0'));  // rows 2..25
}

void ShowHelp(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  console.SelectPages(2, 2);
  console.SetTextWindow(1, kScreenRows);
  DrawDialogBackground(console);
  DrawHelpText(ed);
  if (ed.HelpItems.empty()) ed.HelpItems = BuildHelpItems();

  const int previousChoice = ed.HelpChoice;
  textui::ChoiceMenuArgs list{
      .firstRow = 14,
      .firstCol = 8,
      .itemCount = static_cast<int>(kHelpEntries.size()),
      .visibleCount = 9,
      .itemWidth = kHelpEntryWidth,
      .rowStep = 1,
      .colStep = 0,
      .items = ed.HelpItems,
      .initialItem = ed.HelpChoice,
      .colours = "",
      .options = "cOq",
      .exitKeys = platform::keys::kEscKey,
      .marks = "",
      .chosenItem = ed.HelpChoice,
      .clickChooses = true,
      // " Esc = konec" on the frame leaves as Esc.
      .clickAreas = {
          {.top = 23, .left = 33, .bottom = 23, .right = 45, .key = platform::keys::kEscKey}}};
  textui::ChoiceMenu(ed.ui, list);
  ed.HelpChoice = list.chosenItem;

  textui::SetColours(console, textui::colours::kText);
  console.Clear();
  console.SelectPages(1, 1);

  std::string planted;
  if (ed.ui.MenuExitKey == platform::keys::kEscKey || ed.HelpChoice < 1 ||
      ed.HelpChoice > static_cast<int>(kHelpEntries.size())) {
    ed.HelpChoice = previousChoice;
  } else {
    planted = kHelpEntries[ed.HelpChoice - 1].plantedKey;
  }
  ed.CurrentKey = planted;
  ed.KeyPending = services::kTrue;
}

void ConfirmQuit(EditorState& ed) {
  auto& console = ed.pc.GetConsole();
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  console.Write(services::PadRight("Chceš opravdu skončit ?"_cp, kScreenColumns));

  ed.QuitAnswer = textui::AskYesNo(ed.ui, {.row = 1,
                                           .column = 28,
                                           .step = 9,
                                           .items = "AnoNe ",
                                           .initialItem = textui::kAnswerNo,
                                           .options = "cOQ"});

  // Row 1 goes back to the menu items; the label "F10:" comes back only when
  // the command menu repaints the whole bar.
  textui::SetColours(console, textui::colours::kText);
  console.Locate(1, 1);
  console.Write(services::PadRight("", kScreenColumns));
  PaintMenuItems(ed);
}

textui::ChoiceMenuArgs MenuBarArgs(const EditorState& ed, std::string options) {
  return textui::ChoiceMenuArgs{.firstRow = 1,
                                .firstCol = 7,
                                .itemCount = kMenuItemCount,
                                .visibleCount = kMenuItemCount,
                                .itemWidth = 6,
                                .rowStep = 0,
                                .colStep = 10,
                                .items = ed.MenuItems,
                                .initialItem = ed.MenuChoice,
                                .colours = textui::kMenuOnBlack,
                                .options = std::move(options),
                                .exitKeys = platform::keys::kEscKey,
                                .marks = "",
                                .chosenItem = ed.MenuResult};
}

void PaintMenuItems(EditorState& ed) {
  textui::ChoiceMenuArgs bar = MenuBarArgs(ed, "sO");
  textui::ChoiceMenu(ed.ui, bar);
  ed.MenuChoice = bar.initialItem;
  ed.MenuResult = bar.chosenItem;
}

}  // namespace app
