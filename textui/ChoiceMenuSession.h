// The working state of one ChoiceMenu call and the steps that act on it.
//
// Internal to the toolkit: ChoiceMenu (ChoiceMenu.cpp) creates one session on
// the caller's arguments, runs SetUp, then RunKeyLoop unless the menu is
// show-only, then Finish. Nothing survives the call. The drawing steps live in
// ChoiceMenuDrawing.cpp, the key loop and the searches in ChoiceMenuKeys.cpp.
//
// While current lies in 0..itemCount-1 the session keeps
//   current == firstVisible + highlightSlot,
//   0 <= highlightSlot <= visibleCount-1,
//   0 <= firstVisible <= itemCount-visibleCount.
// A step past an end without "c" leaves current outside that range; the menu
// then ends with nothing highlighted.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine/Console.h"
#include "textui/ChoiceMenu.h"
#include "textui/Toolkit.h"

namespace textui::choice_menu {

// The eight colours decoded from the colours text (see kColourSlots).
struct MenuColours {
  // The eight colours keep their documented upper camel case names.
  // NOLINTBEGIN(readability-identifier-naming)
  int ItemFg = 0;
  int ItemBg = 7;
  int HighlightFg = 14;
  int HighlightBg = 3;
  int SurroundFg = 14;
  int SurroundBg = 1;
  int MarkedFg = 3;
  int MarkedHighlightFg = 7;
  // NOLINTEND(readability-identifier-naming)
};

// colours must already be padded to eight characters.
MenuColours DecodeMenuColours(std::string_view colours);

// Option letters, read from a lower-case copy of the options text; the two
// capital variants are looked for in the text as passed.
struct MenuOptions {
  bool cyclic = false;            // "c": stepping past an end wraps
  bool anyKeyChooses = false;     // "i": any one-byte key but Enter ends with the current item
  bool escRestores = false;       // "e": Esc goes back to the initial item and ends
  bool hotLetters = false;        // "q": a typed letter jumps to the next item starting with it
  bool hotLetterChooses = false;  // "Q": ... and also chooses it
  bool typeAhead = false;         // "u": typed letters build a search prefix ("q" wins)
  bool showOnly = false;          // "s": draw and return without reading keys
  bool eraseOnReturn = false;     // "r"
  bool repaintOnReturn = false;   // "o" or "O": chosen item back in its normal colours
  bool repaintPlain = false;      // "O": ... without the pointer characters
};

MenuOptions ReadMenuOptions(std::string_view options);

// How a slot is painted: lead cell, item text, tail cell.
enum class SlotLook {
  kNormal,       // blank, text, blank in the item colours
  kHighlighted,  // pointers in the highlight colours
  kPointed,      // pointers in the item colours
};

class Session {
 public:
  Session(Toolkit& ui, ChoiceMenuArgs& menu);

  // Repairs the caller's arguments, draws the slots and the highlight.
  void SetUp();
  bool ShowOnly() const { return options_.showOnly; }
  // Reads keys until the menu ends; stores chosenItem and MenuExitKey.
  void RunKeyLoop();
  // Repaints or erases the menu, leaves the surround colour set, drains the keyboard.
  void Finish();

 private:
  // --- layout and drawing (ChoiceMenuDrawing.cpp) ---
  int SlotRow(int slot) const;
  // Column of the first character of the item text in a slot.
  int TextColumn(int slot) const;
  int UpArrowColumn() const;
  int DownArrowRow() const;
  int DownArrowColumn() const;
  std::string_view ItemText(int item) const;
  bool IsMarked(int item) const;
  bool CurrentInRange() const { return current_ >= 0 && current_ < menu_.itemCount; }

  void WriteAt(int row, int column, int fg, int bg, std::string_view text);
  void DrawSlot(int slot, int item, SlotLook look);
  void BlankSlot(int slot, int fg, int bg);
  void DrawAllSlots();
  void ScrollIntoView();
  void Unhighlight();
  void MoveHighlightTo(int item);

  void ShowCursorInSlot(int textOffset);
  void HideCursor();
  void Beep();

  // --- the pointer (ChoiceMenuPointer.cpp) ---
  // Acts on what the pointer did; gives the key the menu ends with, or "".
  std::string PointerStep(const platform::machine::PointerEvent& event);
  // The item in the slot under (row, column), or -1.
  int ItemAt(int row, int column) const;
  void ClickItem(int item);
  bool Scrolls() const { return menu_.visibleCount < menu_.itemCount; }
  void ScrollBy(int steps);

  // --- keys (ChoiceMenuKeys.cpp) ---
  bool IsExitKey(const std::string& key) const;
  void NavigationStep(unsigned char scan);
  void Step(int delta);
  void CharacterStep(unsigned char key);
  void HotLetterSearch(unsigned char key);
  void TypeAheadSearch(unsigned char key);
  void FindNext();
  // Whether item j begins with text (both compared in capitals).
  bool ItemStartsWith(int item, std::string_view text) const;

  Toolkit& ui_;
  platform::machine::Console& console_;
  ChoiceMenuArgs& menu_;

  MenuColours colours_;
  MenuOptions options_;
  int current_ = 0;
  int firstVisible_ = 0;
  int highlightSlot_ = 0;
  int requestedSlots_ = 1;  // visibleCount before it was lowered to itemCount
  std::string searchPrefix_;
  bool ended_ = false;
};

}  // namespace textui::choice_menu
