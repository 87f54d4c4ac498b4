#include "textui/YesNoQuestion.h"

namespace textui {
namespace {

// A click on an answer gives it.
MenuOptions WithClickChoosing(MenuOptions options) {
  options.clickChooses = true;
  return options;
}

}  // namespace

bool AskYesNo(Toolkit& ui, const YesNoQuestion& question) {
  constexpr int kYes = 1;
  constexpr int kNo = 2;
  ChoiceMenuArgs answers{.firstRow = question.row,
                         .firstCol = question.column,
                         .itemCount = 2,
                         .visibleCount = 2,
                         .itemWidth = 3,
                         .rowStep = 0,
                         .colStep = question.step,
                         .items = "AnoNe ",
                         .initialItem = question.startOnYes ? kYes : kNo,
                         .colours = kMenuOnBlack,
                         .options = WithClickChoosing(question.options),
                         .exitKeys = platform::keys::kEscKey,
                         .marks = ""};
  ChoiceMenu(ui, answers);
  return ui.MenuExitKey != platform::keys::kEscKey && answers.chosenItem == kYes;
}

}  // namespace textui
