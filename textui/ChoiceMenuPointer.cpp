// ChoiceMenu: what a left click, the wheel and the arrow cells do.
#include <algorithm>

#include "textui/ChoiceMenuSession.h"

namespace textui::choice_menu {

std::string Session::PointerStep(const platform::machine::PointerEvent& event) {
  using platform::machine::PointerAction;
  const int row = event.cell.Row1();
  const int column = event.cell.Column1();
  if (event.action == PointerAction::kWheel) {
    if (Scrolls()) ScrollBy(event.steps);
    return {};
  }
  if (event.action != PointerAction::kPress ||
      event.button != platform::machine::MouseButton::kLeft)
    return {};

  const int item = ItemAt(row, column);
  if (item >= 0) {
    ClickItem(item);
    if (!ended_) return {};
    ui_.mouse.ClaimClick();  // chosen: the rest of the click (a double click's second) is done
    return std::string(platform::keys::kEnterKey);
  }
  if (Scrolls() && row == menu_.firstRow && column == UpArrowColumn()) {
    ScrollBy(-1);
    return {};
  }
  if (Scrolls() && row == DownArrowRow() && column == DownArrowColumn()) {
    ScrollBy(+1);
    return {};
  }
  if (const ClickArea* area = ClickedArea(ui_, event, menu_.clickAreas)) {
    if (CurrentInRange()) menu_.chosenItem = current_ + 1;
    ended_ = true;
    return area->key;
  }
  return {};
}

// With firstCol 10 and itemWidth 5, slot 0 covers columns 9 to 15; the up arrow at column 16 lies
// just outside and is left to PointerStep's arrow test.
int Session::ItemAt(int row, int column) const {
  for (int slot = 0; slot < menu_.visibleCount; ++slot) {
    const int item = firstVisible_ + slot;
    if (item >= menu_.itemCount) break;
    // A slot is its lead cell, the item text and its tail cell.
    const int left = TextColumn(slot) - 1;
    if (row == SlotRow(slot) && column >= left && column <= left + menu_.itemWidth + 1) return item;
  }
  return -1;
}

void Session::ClickItem(int item) {
  // Decided before MoveHighlightTo changes current_; tested afterwards, every first click would
  // count as a click on the highlighted item and choose it.
  const bool chooses = menu_.clickChooses || item == current_;
  if (item != current_) {
    HideCursor();
    searchPrefix_.clear();
    MoveHighlightTo(item);
  }
  if (!chooses) return;
  // As Enter: a marked item is refused.
  if (IsMarked(current_)) {
    Beep();
    return;
  }
  menu_.chosenItem = current_ + 1;
  ended_ = true;
}

void Session::ScrollBy(int steps) {
  if (!CurrentInRange()) return;
  // Clamped instead of wrapped, even with the cyclic option, and unlike Step it cannot run past an
  // end and close the menu: from index 1, three steps up stop at 0.
  const int target = std::clamp(current_ + steps, 0, menu_.itemCount - 1);
  if (target == current_) return;
  HideCursor();
  searchPrefix_.clear();
  MoveHighlightTo(target);
}

}  // namespace textui::choice_menu
