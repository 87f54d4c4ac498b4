// ChoiceMenu: picking one of several fixed-width items laid out in slots that
// advance by a row step and a column step (menu bars, Yes/No questions,
// buttons, scrolling lists) and, with "s", just painting them.
//
// All arguments are in-out as the struct fields; the write-backs are
// visibleCount (into 1..itemCount), initialItem (normalised), colours (padded
// to 8) and marks (padded to itemCount). The result is chosenItem and
// Toolkit::MenuExitKey (not touched in show-only mode).
#pragma once

#include <string>

#include "textui/Toolkit.h"

namespace textui {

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
  std::string colours;
  std::string options;
  std::string exitKeys;
  std::string marks;
  int chosenItem = 0;
};

void ChoiceMenu(Toolkit& ui, ChoiceMenuArgs& menu);

}  // namespace textui
