/*
 * Builds the arguments for a two-item menu, runs it, then derives the answer from MenuExitKey
 * first and chosenItem second.
 */
#include "textui/YesNoQuestion.h"

namespace textui {

int AskYesNo(Toolkit& ui, const YesNoQuestion& question) {
  ChoiceMenuArgs answers{.firstRow = question.row,
                         .firstCol = question.column,
                         .itemCount = 2,
                         .visibleCount = 2,
                         .itemWidth = 3,
                         .rowStep = 0,
                         .colStep = question.step,
                         .items = question.items,
                         .initialItem = question.initialItem,
                         .colours = kMenuOnBlack,
                         .options = question.options,
                         .exitKeys = platform::keys::kEscKey,
                         .marks = "",
                         .clickChooses = true};
  ChoiceMenu(ui, answers);
  // Tested before chosenItem is read, so Esc gives kAnswerNo even with the yes answer highlighted.
  if (ui.MenuExitKey == platform::keys::kEscKey) return kAnswerNo;
  // Returned untranslated, so items must list yes first to match kAnswerYes = 1.
  return answers.chosenItem;
}

}  // namespace textui
