// ChoiceMenu: picking one of several fixed-width items laid out in slots that
// advance by a row step and a column step (menu bars, Yes/No questions,
// buttons, scrolling lists) and, with "s", just painting them.
//
// All arguments are in-out as the struct fields; the write-backs are
// visibleCount (into 1..itemCount), initialItem (normalised), colours (padded
// to 8) and marks (padded to itemCount). The result is chosenItem and
// Toolkit::MenuExitKey (not touched in show-only mode).
//
// colours: character k gives the k-th colour (code - 48): item foreground and
// background, highlight foreground and background, surround foreground and
// background, marked foreground, marked highlighted foreground; a blank or a
// value out of its range keeps the default. options: the letters c i e q u s
// r o, in either case; a capital Q or O adds its variant.
//
// The pointer: a left click on an item highlights or chooses it (see
// clickChooses; a click that chooses ends the menu as Enter does, and
// MenuExitKey is Enter), the wheel and the arrow cells scroll a list that
// scrolls, and clickAreas end the menu. Nothing else the pointer does
// changes the menu.
#pragma once

#include <string>
#include <vector>

#include "textui/Toolkit.h"

namespace textui {

// The colour text of the editor's menus: every item colour at its default,
// light grey on black around them.
inline constexpr char kMenuOnBlack[] = "    70";

struct ChoiceMenuArgs {
  int firstRow = 1;
  int firstCol = 1;
  int itemCount = 1;
  int visibleCount = 1;
  int itemWidth = 1;
  int rowStep = 0;
  int colStep = 0;
  std::string items;
  int initialItem = 1;
  std::string colours;  // colour characters; padded with blanks to 8 (written back)
  std::string options;  // option letters
  std::string exitKeys;
  std::string marks;
  int chosenItem = 0;
  // A left click on an item chooses it at once, as Enter would; without
  // this, a click highlights the item and a click on the highlighted item
  // (so a double click) chooses it.
  bool clickChooses = false;
  // Left clicks here (outside the slots and the arrow cells) end the menu
  // with the current item, as the area's key would.
  std::vector<ClickArea> clickAreas{};
};

void ChoiceMenu(Toolkit& ui, ChoiceMenuArgs& menu);

}  // namespace textui
