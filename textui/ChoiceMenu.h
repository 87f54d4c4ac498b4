// ChoiceMenu: picking one of several fixed-width items laid out in slots that
// advance by a row step and a column step (menu bars, Yes/No questions,
// buttons, scrolling lists) and, with "s", just painting them.
//
// All arguments are in-out as the struct fields; the write-backs are
// visibleCount (into 1..itemCount), initialItem (normalised) and marks (padded
// to itemCount). The result is chosenItem and Toolkit::MenuExitKey (not
// touched in show-only mode).
//
// The pointer: a left click on an item highlights or chooses it (see
// clickChooses; a click that chooses ends the menu as Enter does, and
// MenuExitKey is Enter), the wheel and the arrow cells scroll a list that
// scrolls, and clickAreas end the menu. Nothing else the pointer does
// changes the menu.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textui/Toolkit.h"

namespace textui {

// The eight colours of a menu. Foregrounds may blink (16..31), backgrounds
// go up to 15.
struct MenuColours {
  int ItemFg = 0;
  int ItemBg = 7;
  int HighlightFg = 14;
  int HighlightBg = 3;
  int SurroundFg = 14;
  int SurroundBg = 1;
  int MarkedFg = 3;
  int MarkedHighlightFg = 7;
  bool operator==(const MenuColours&) const = default;
};

// The editor's menus: the defaults, with light grey on black around them.
inline constexpr MenuColours kMenuOnBlack{.SurroundFg = 7, .SurroundBg = 0};

// A colour text: character k gives the k-th colour (code - 48); a blank, a
// missing character or a value out of its range keeps the default.
MenuColours DecodeMenuColours(std::string_view colours);

// What a menu does besides moving the highlight and choosing with Enter.
struct MenuOptions {
  bool cyclic = false;            // stepping past an end wraps
  bool anyKeyChooses = false;     // any one-byte key but Enter ends with the current item
  bool escRestores = false;       // Esc goes back to the initial item and ends
  bool hotLetters = false;        // a typed letter jumps to the next item starting with it
  bool hotLetterChooses = false;  // ... and also chooses it
  bool typeAhead = false;         // typed letters build a search prefix (hot letters win)
  bool showOnly = false;          // draw and return without reading keys
  bool eraseOnReturn = false;     // the menu vanishes into the surround colour
  bool repaintOnReturn = false;   // chosen item back in its normal colours
  bool repaintPlain = false;      // ... without the pointer characters
  // A left click on an item chooses it at once, as Enter would; without
  // this, a click highlights the item and a click on the highlighted item
  // (so a double click) chooses it.
  bool clickChooses = false;
  bool operator==(const MenuOptions&) const = default;
};

// An option text: letters c i e q u s r o looked for in either case; a
// capital Q or O in the text as passed adds its variant ("u" only without "q").
MenuOptions ReadMenuOptions(std::string_view options);

// Painting a row of items with none of them highlighted.
inline constexpr MenuOptions kPaintPlain{
    .showOnly = true, .repaintOnReturn = true, .repaintPlain = true};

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
  MenuColours colours{};
  MenuOptions options{};
  std::string exitKeys;
  std::string marks;
  int chosenItem = 0;
  // Left clicks here (outside the slots and the arrow cells) end the menu
  // with the current item, as the area's key would.
  std::vector<ClickArea> clickAreas{};
};

void ChoiceMenu(Toolkit& ui, ChoiceMenuArgs& menu);

}  // namespace textui
