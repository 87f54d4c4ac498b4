// ChoiceMenu: where slots and arrows sit and how they are painted.
//
// Slot s shows item firstVisible+s on row firstRow + s*rowStep; its itemWidth+2
// cells start one column left of the item text, at firstCol-1 + s*colStep.
// The scroll arrows sit just right of slot 0 and of the last slot.
#include <optional>
#include <string>

#include "textui/ChoiceMenuSession.h"
#include "textui/RefusalTone.h"

namespace textui::choice_menu {
namespace {

constexpr char kPointerRight = '\x10';  // lead cell of a highlighted or pointed slot
constexpr char kPointerLeft = '\x11';   // tail cell
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';

// The cursor shape the toolkit uses whenever it shows or hides the cursor.
constexpr int kCursorLine = 8;

}  // namespace

int Session::SlotRow(int slot) const {
  return menu_.firstRow + slot * menu_.rowStep;
}

int Session::TextColumn(int slot) const {
  return menu_.firstCol + slot * menu_.colStep;
}

int Session::UpArrowColumn() const {
  return menu_.firstCol + menu_.itemWidth + 1;
}

int Session::DownArrowRow() const {
  return SlotRow(menu_.visibleCount - 1);
}

int Session::DownArrowColumn() const {
  return TextColumn(menu_.visibleCount - 1) + menu_.itemWidth + 1;
}

std::string_view Session::ItemText(int item) const {
  // A short items text gives a short (or empty) field rather than garbage.
  const std::string_view all = menu_.items;
  const std::size_t start =
      static_cast<std::size_t>(item) * static_cast<std::size_t>(menu_.itemWidth);
  if (start >= all.size()) return {};
  return all.substr(start, static_cast<std::size_t>(menu_.itemWidth));
}

bool Session::IsMarked(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < menu_.marks.size() &&
         menu_.marks[static_cast<std::size_t>(item)] != ' ';
}

void Session::WriteAt(int row, int column, int fg, int bg, std::string_view text) {
  console_.Locate(row, column);
  console_.SetColour(fg, bg);
  console_.Write(text);
}

void Session::DrawSlot(int slot, int item, SlotLook look) {
  const bool marked = IsMarked(item);
  int fg = marked ? colours_.MarkedFg : colours_.ItemFg;
  int bg = colours_.ItemBg;
  if (look == SlotLook::kHighlighted) {
    fg = marked ? colours_.MarkedHighlightFg : colours_.HighlightFg;
    bg = colours_.HighlightBg;
  }
  const bool pointers = look != SlotLook::kNormal;
  std::string cells;
  cells += pointers ? kPointerRight : ' ';
  cells += ItemText(item);
  cells += pointers ? kPointerLeft : ' ';
  WriteAt(SlotRow(slot), TextColumn(slot) - 1, fg, bg, cells);
}

void Session::BlankSlot(int slot, int fg, int bg) {
  WriteAt(SlotRow(slot), TextColumn(slot) - 1, fg, bg,
          std::string(static_cast<std::size_t>(menu_.itemWidth) + 2, ' '));
}

void Session::DrawAllSlots() {
  for (int slot = 0; slot < menu_.visibleCount; ++slot)
    DrawSlot(slot, firstVisible_ + slot, SlotLook::kNormal);
  if (menu_.visibleCount < menu_.itemCount) {
    const char up = firstVisible_ > 0 ? kArrowUp : ' ';
    const char down = firstVisible_ < menu_.itemCount - menu_.visibleCount ? kArrowDown : ' ';
    WriteAt(menu_.firstRow, UpArrowColumn(), colours_.HighlightFg, colours_.HighlightBg,
            std::string(1, up));
    WriteAt(DownArrowRow(), DownArrowColumn(), colours_.HighlightFg, colours_.HighlightBg,
            std::string(1, down));
  }
}

void Session::ScrollIntoView() {
  // The window moves only as far as needed: to the top edge when the
  // highlight leaves it upwards, to the bottom edge when downwards.
  highlightSlot_ = current_ - firstVisible_;
  if (highlightSlot_ < 0) {
    highlightSlot_ = 0;
    firstVisible_ = current_;
    DrawAllSlots();
  } else if (highlightSlot_ > menu_.visibleCount - 1) {
    highlightSlot_ = menu_.visibleCount - 1;
    firstVisible_ = current_ - highlightSlot_;
    DrawAllSlots();
  }
  DrawSlot(highlightSlot_, current_, SlotLook::kHighlighted);
}

void Session::Unhighlight() {
  DrawSlot(highlightSlot_, current_, SlotLook::kNormal);
}

void Session::MoveHighlightTo(int item) {
  // Slots are redrawn with the cursor hidden; a search shows it again after.
  HideCursor();
  Unhighlight();
  current_ = item;
  ScrollIntoView();
}

void Session::ShowCursorInSlot(int textOffset) {
  console_.Locate(SlotRow(highlightSlot_), TextColumn(highlightSlot_) + textOffset, true,
                  kCursorLine, kCursorLine);
}

void Session::HideCursor() {
  console_.Locate(std::nullopt, std::nullopt, false, kCursorLine, kCursorLine);
}

void Session::Beep() {
  RefusalTone(console_);
}

}  // namespace textui::choice_menu
