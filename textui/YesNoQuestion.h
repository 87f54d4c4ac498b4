// AskYesNo: the inline "Ano"/"Ne" question, two items side by side on one row.
//
// The caller writes the question itself first; AskYesNo runs ChoiceMenu on
// the two answers and leaves MenuExitKey set. Esc answers no.
#pragma once

#include "textui/ChoiceMenu.h"
#include "textui/Toolkit.h"

namespace textui {

struct YesNoQuestion {
  int row = 1;
  int column = 1;          // column of "Ano"
  int step = 10;           // columns from "Ano" to "Ne"
  bool startOnYes = true;  // the answer highlighted first
  MenuOptions options{};
};

// True for "Ano".
bool AskYesNo(Toolkit& ui, const YesNoQuestion& question);

}  // namespace textui
