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
  return menu.firstRow + slot * menu.rowStep;
}

int Session::TextColumn(int slot) const {
  return menu.firstCol + slot * menu.colStep;
}

int Session::UpArrowColumn() const {
  return menu.firstCol + menu.itemWidth + 1;
}

int Session::DownArrowRow() const {
  return SlotRow(menu.visibleCount - 1);
}

int Session::DownArrowColumn() const {
  return TextColumn(menu.visibleCount - 1) + menu.itemWidth + 1;
}

std::string_view Session::ItemText(int item) const {
  // A short items text gives a short (or empty) field rather than garbage.
  const std::string_view all = menu.items;
  const std::size_t start =
      static_cast<std::size_t>(item) * static_cast<std::size_t>(menu.itemWidth);
  if (start >= all.size()) return {};
  return all.substr(start, static_cast<std::size_t>(menu.itemWidth));
}

bool Session::IsMarked(int item) const {
  return item >= 0 && static_cast<std::size_t>(item) < menu.marks.size() &&
         menu.marks[static_cast<std::size_t>(item)] != ' ';
}

void Session::WriteAt(int row, int column, int fg, int bg, std::string_view text) {
  console.Locate(row, column);
  console.SetColour(fg, bg);
  console.Write(text);
}

void Session::DrawSlot(int slot, int item, SlotLook look) {
  const bool marked = IsMarked(item);
  int fg = marked ? colours.MarkedFg : colours.ItemFg;
  int bg = colours.ItemBg;
  if (look == SlotLook::kHighlighted) {
    fg = marked ? colours.MarkedHighlightFg : colours.HighlightFg;
    bg = colours.HighlightBg;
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
          std::string(static_cast<std::size_t>(menu.itemWidth) + 2, ' '));
}

void Session::DrawAllSlots() {
  for (int slot = 0; slot < menu.visibleCount; ++slot)
    DrawSlot(slot, firstVisible + slot, SlotLook::kNormal);
  if (menu.visibleCount < menu.itemCount) {
    const char up = firstVisible > 0 ? kArrowUp : ' ';
    const char down = firstVisible < menu.itemCount - menu.visibleCount ? kArrowDown : ' ';
    WriteAt(menu.firstRow, UpArrowColumn(), colours.HighlightFg, colours.HighlightBg,
            std::string(1, up));
    WriteAt(DownArrowRow(), DownArrowColumn(), colours.HighlightFg, colours.HighlightBg,
            std::string(1, down));
  }
}

void Session::ScrollIntoView() {
  // The window moves only as far as needed: to the top edge when the
  // highlight leaves it upwards, to the bottom edge when downwards.
  highlightSlot = current - firstVisible;
  if (highlightSlot < 0) {
    highlightSlot = 0;
    firstVisible = current;
    DrawAllSlots();
  } else if (highlightSlot > menu.visibleCount - 1) {
    highlightSlot = menu.visibleCount - 1;
    firstVisible = current - highlightSlot;
    DrawAllSlots();
  }
  DrawSlot(highlightSlot, current, SlotLook::kHighlighted);
}

void Session::Unhighlight() {
  DrawSlot(highlightSlot, current, SlotLook::kNormal);
}

void Session::MoveHighlightTo(int item) {
  // Slots are redrawn with the cursor hidden; a search shows it again after.
  HideCursor();
  Unhighlight();
  current = item;
  ScrollIntoView();
}

void Session::ShowCursorInSlot(int textOffset) {
  console.Locate(SlotRow(highlightSlot), TextColumn(highlightSlot) + textOffset, true, kCursorLine,
                 kCursorLine);
}

void Session::HideCursor() {
  console.Locate(std::nullopt, std::nullopt, false, kCursorLine, kCursorLine);
}

void Session::Beep() {
  RefusalTone(console);
}

}  // namespace textui::choice_menu
