// ChoiceMenu: set-up and return sequences around the key loop.
#include "textui/ChoiceMenu.h"

#include <array>

#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "textui/ChoiceMenuSession.h"
#include "textui/ColourPairs.h"
#include "textui/FloorModulo.h"

namespace textui {
namespace choice_menu {
namespace {

// Valid range and default of each character of the colours text, in order:
// item fg, item bg, highlight fg, highlight bg, surround fg, surround bg,
// marked fg, marked highlighted fg. Foregrounds may blink (16..31),
// backgrounds go up to 15.
struct ColourSlot {
  int low;
  int high;
  int fallback;
};
constexpr auto kColourSlots = std::to_array<ColourSlot>({
    {0, 31, colours::kMenuItem.foreground},
    {0, 15, colours::kMenuItem.background},
    {0, 31, colours::kHighlight.foreground},
    {0, 15, colours::kHighlight.background},
    {0, 31, colours::kBox.foreground},
    {0, 15, colours::kBox.background},
    {0, 31, 3},
    {0, 31, 7},
});
static_assert(kColourSlots.size() == 8, "one entry per colour character");

constexpr char kBlank = ' ';

void PadWithBlanks(std::string& text, int length) {
  if (static_cast<int>(text.size()) < length) text.resize(static_cast<std::size_t>(length), kBlank);
}

}  // namespace

MenuColours DecodeMenuColours(std::string_view colours) {
  std::array<int, 8> value{};
  for (std::size_t k = 0; k < kColourSlots.size(); ++k) {
    const ColourSlot& slot = kColourSlots[k];
    value[k] =
        DecodeColour(k < colours.size() ? colours[k] : kBlank, slot.low, slot.high, slot.fallback);
  }
  return {value[0], value[1], value[2], value[3], value[4], value[5], value[6], value[7]};
}

MenuOptions ReadMenuOptions(std::string_view options) {
  const std::string lower = platform::text::LowerAscii(options);
  auto has = [&lower](char letter) { return lower.find(letter) != std::string::npos; };
  MenuOptions o;
  o.cyclic = has('c');
  o.anyKeyChooses = has('i');
  o.escRestores = has('e');
  o.hotLetters = has('q');
  o.hotLetterChooses = options.find('Q') != std::string_view::npos;
  o.typeAhead = has('u') && !o.hotLetters;
  o.showOnly = has('s');
  o.eraseOnReturn = has('r');
  o.repaintOnReturn = has('o');
  o.repaintPlain = options.find('O') != std::string_view::npos;
  return o;
}

Session::Session(Toolkit& ui, ChoiceMenuArgs& menu)
    : ui_(ui), console_(ui.pc.GetConsole()), menu_(menu) {}

void Session::SetUp() {
  // Everything below divides by itemCount or indexes items by it; a menu
  // without items is a caller's error, reported like any argument out of range.
  if (menu_.itemCount < 1) ui_.pc.Fatal("ChoiceMenu", "item count below 1");
  if (menu_.itemWidth < 0) ui_.pc.Fatal("ChoiceMenu", "negative item width");

  PadWithBlanks(menu_.marks, menu_.itemCount);
  PadWithBlanks(menu_.colours, 8);
  colours_ = DecodeMenuColours(menu_.colours);

  console_.SetTextWindow(1, platform::machine::kScreenRows);
  HideCursor();

  if (menu_.visibleCount < 1) menu_.visibleCount = 1;

  // Towards minus infinity, so 0 names the last item and itemCount+1 the first.
  // Worked in 64 bits: initialItem-1 must not overflow for the lowest int.
  current_ = FloorModulo(menu_.initialItem - 1LL, menu_.itemCount);
  menu_.initialItem = current_ + 1;

  if (current_ > menu_.visibleCount - 1) {
    highlightSlot_ = menu_.visibleCount - 1;
    firstVisible_ = current_ - menu_.visibleCount + 1;
  } else {
    highlightSlot_ = current_;
    firstVisible_ = 0;
  }

  DrawAllSlots();

  if (menu_.visibleCount >= menu_.itemCount) {
    // No scrolling: clear arrows a longer list may have left in these cells.
    WriteAt(menu_.firstRow, UpArrowColumn(), colours_.SurroundFg, colours_.SurroundBg, " ");
    WriteAt(DownArrowRow(), DownArrowColumn(), colours_.SurroundFg, colours_.SurroundBg, " ");
  }

  requestedSlots_ = menu_.visibleCount;
  if (menu_.visibleCount > menu_.itemCount) {
    for (int slot = menu_.itemCount; slot < menu_.visibleCount; ++slot)
      BlankSlot(slot, colours_.ItemFg, colours_.ItemBg);
    menu_.visibleCount = menu_.itemCount;
  }

  ended_ = false;
  searchPrefix_.clear();
  options_ = ReadMenuOptions(menu_.options);

  DrawSlot(highlightSlot_, current_, SlotLook::kHighlighted);
}

void Session::Finish() {
  if (options_.eraseOnReturn) {
    for (int slot = 0; slot < requestedSlots_; ++slot)
      BlankSlot(slot, colours_.SurroundFg, colours_.SurroundBg);
    if (menu_.visibleCount < menu_.itemCount) {
      WriteAt(menu_.firstRow, UpArrowColumn(), colours_.SurroundFg, colours_.SurroundBg, " ");
      WriteAt(DownArrowRow(), DownArrowColumn(), colours_.SurroundFg, colours_.SurroundBg, " ");
    }
  } else if (options_.repaintOnReturn && CurrentInRange()) {
    DrawSlot(highlightSlot_, current_,
             options_.repaintPlain ? SlotLook::kNormal : SlotLook::kPointed);
  }

  console_.SetColour(colours_.SurroundFg, colours_.SurroundBg);

  // Keys typed while the menu was busy must not leak into the caller.
  while (!console_.PollKey().empty()) {
  }
}

}  // namespace choice_menu

void ChoiceMenu(Toolkit& ui, ChoiceMenuArgs& menu) {
  choice_menu::Session session(ui, menu);
  session.SetUp();
  if (!session.ShowOnly()) session.RunKeyLoop();
  session.Finish();
}

}  // namespace textui
