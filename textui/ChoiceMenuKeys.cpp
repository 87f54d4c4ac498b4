// ChoiceMenu: the key loop, stepping and the three letter searches.
//
// Order per key: the exit-key test first, then two-byte keys go to the
// navigation step and one-byte keys to the character step. Each key is handled
// completely before the next poll; only the slots that change are redrawn.
#include <string>

#include "platform/text/AsciiCase.h"
#include "textui/ChoiceMenuSession.h"
#include "textui/FloorModulo.h"

namespace textui::choice_menu {
namespace {

namespace keys = platform::keys;
namespace scan = keys::scan;
namespace character = keys::character;

// Only "a".."z" change; the code page's accented letters stay as they are.
using platform::text::UpperAscii;

}  // namespace

void Session::RunKeyLoop() {
  std::string key;
  ui_.exitClick.reset();
  while (!ended_) {
    key = console_.PollKey();
    if (key.empty()) {
      if (auto event = ui_.mouse.Poll(ui_.pc)) key = PointerStep(*event);
      continue;
    }
    if (IsExitKey(key)) {
      menu_.chosenItem = current_ + 1;
      ended_ = true;
    } else if (keys::IsExtendedKey(key)) {
      NavigationStep(keys::ScanOfKey(key));
    } else {
      CharacterStep(keys::CharacterOfKey(key));
    }
  }
  ui_.MenuExitKey = key;
}

bool Session::IsExitKey(const std::string& key) const {
  // Ctrl+Left (scan 115, "s") is upper-cased to match an entry for Del (scan 83, "S").
  return textui::IsExitKey(key, menu_.exitKeys);
}

void Session::NavigationStep(unsigned char scanCode) {
  switch (scanCode) {
    case scan::kUp:
    case scan::kLeft:
    case scan::kDown:
    case scan::kRight:
    case scan::kPgUp:
    case scan::kPgDn:
    case scan::kHome:
    case scan::kEnd:
      HideCursor();
      searchPrefix_.clear();
      Unhighlight();
      break;
    default:
      break;
  }
  const int page = menu_.visibleCount - 1;
  switch (scanCode) {
    case scan::kHome:
      current_ = 0;
      ScrollIntoView();
      break;
    case scan::kEnd:
      current_ = menu_.itemCount - 1;
      ScrollIntoView();
      break;
    case scan::kUp:
    case scan::kLeft:
      Step(-1);
      break;
    case scan::kDown:
    case scan::kRight:
      Step(+1);
      break;
    case scan::kPgUp:
      Step(-page);
      break;
    case scan::kPgDn:
      Step(+page);
      break;
    case scan::kF3:
      if (options_.typeAhead && !searchPrefix_.empty()) FindNext();
      break;
    default:
      break;
  }
}

void Session::Step(int delta) {
  current_ += delta;
  if (!options_.cyclic && !CurrentInRange()) {
    // Leaving past an end is a result of its own (0 or less, itemCount+1 or
    // more); nothing stays highlighted.
    menu_.chosenItem = current_ + 1;
    ended_ = true;
    return;
  }
  current_ = FloorModulo(current_, menu_.itemCount);
  ScrollIntoView();
}

void Session::CharacterStep(unsigned char key) {
  if (key == character::kEnter || key == character::kCtrlEnter) {
    if (IsMarked(current_)) {
      Beep();
    } else {
      menu_.chosenItem = current_ + 1;
      ended_ = true;
    }
    return;
  }
  if (options_.hotLetters) {
    HotLetterSearch(key);
  } else if (options_.typeAhead && static_cast<int>(searchPrefix_.size()) < menu_.itemWidth &&
             key != character::kEsc) {
    TypeAheadSearch(key);
  }
  if (options_.anyKeyChooses) {
    menu_.chosenItem = current_ + 1;
    ended_ = true;
  }
  if (key == character::kEsc && options_.escRestores) {
    Unhighlight();
    current_ = menu_.initialItem - 1;
    ScrollIntoView();
    menu_.chosenItem = current_ + 1;
    ended_ = true;
  }
}

bool Session::ItemStartsWith(int item, std::string_view text) const {
  const std::string_view field = ItemText(item);
  if (field.size() < text.size()) return false;
  return UpperAscii(field.substr(0, text.size())) == UpperAscii(text);
}

void Session::HotLetterSearch(unsigned char key) {
  // The current item is tried last, so a letter moves on to the next item
  // that starts with it, wrapping to the top.
  const char wanted = UpperAscii(static_cast<char>(key));
  for (int k = 1; k <= menu_.itemCount; ++k) {
    const int j = FloorModulo(current_ + k, menu_.itemCount);
    const std::string_view text = ItemText(j);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos || UpperAscii(text[first]) != wanted) continue;
    MoveHighlightTo(j);
    if (options_.hotLetterChooses && !IsMarked(j)) {
      menu_.chosenItem = j + 1;
      ended_ = true;
    }
    return;
  }
}

void Session::TypeAheadSearch(unsigned char key) {
  // The current item is tried first, so typing on along the highlighted item
  // keeps the highlight where it is.
  const std::string candidate = searchPrefix_ + UpperAscii(static_cast<char>(key));
  for (int k = 0; k < menu_.itemCount; ++k) {
    const int j = FloorModulo(current_ + k, menu_.itemCount);
    if (!ItemStartsWith(j, candidate)) continue;
    const int typedAt = static_cast<int>(searchPrefix_.size());
    MoveHighlightTo(j);
    ShowCursorInSlot(typedAt);
    searchPrefix_ = candidate;
    return;
  }
  Beep();
  if (searchPrefix_.empty())
    HideCursor();
  else
    ShowCursorInSlot(static_cast<int>(searchPrefix_.size()) - 1);
}

void Session::FindNext() {
  const int last = static_cast<int>(searchPrefix_.size()) - 1;
  for (int k = 1; k <= menu_.itemCount; ++k) {
    const int j = FloorModulo(current_ + k, menu_.itemCount);
    if (!ItemStartsWith(j, searchPrefix_)) continue;
    MoveHighlightTo(j);
    ShowCursorInSlot(last);
    return;
  }
  Beep();
  ShowCursorInSlot(last);
}

}  // namespace textui::choice_menu
