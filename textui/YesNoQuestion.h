// AskYesNo: the inline "Ano"/"Ne" question, two items side by side on one row.
//
// The caller writes the question itself first; AskYesNo runs ChoiceMenu on
// the two answers in the editor's menu colours, with Esc as its exit key,
// and leaves MenuExitKey set. A click on an answer gives it.
#pragma once

#include <string>

#include "textui/ChoiceMenu.h"
#include "textui/Toolkit.h"

namespace textui {

// The answers, as the menu numbers its two items.
enum Answer { kAnswerYes = 1, kAnswerNo = 2 };  // "Ano", "Ne"

struct YesNoQuestion {
  int row = 1;
  int column = 1;                // column of "Ano"
  int step = 10;                 // columns from "Ano" to "Ne"
  std::string items;             // the two answers, three characters each: "AnoNe "
  int initialItem = kAnswerYes;  // the answer highlighted first
  std::string options;           // ChoiceMenu's option letters
};

// The menu's result, kAnswerYes or kAnswerNo; a menu left with Esc answers kAnswerNo.
int AskYesNo(Toolkit& ui, const YesNoQuestion& question);

}  // namespace textui
