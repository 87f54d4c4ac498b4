// ChoiceMenu on the emulated screen: layout and colours of the slots and
// arrows, the repaired arguments, the return sequences, and the key rules
// driven by scripted keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "tests/support/TestWorld.h"
#include "tests/support/ToneCount.h"
#include "textui/ChoiceMenu.h"
#include "textui/Toolkit.h"

namespace {

using platform::keys::BiosKey;
using textui::ChoiceMenuArgs;
namespace key = platform::keys::key;
namespace scan = platform::keys::scan;
using platform::keys::ExtendedKey;

constexpr int kPage = 1;
// Attributes (background * 16 + foreground).
constexpr int kItemAttr = 0x70;         // 0 on 7: items with "    70" or the defaults
constexpr int kHighlightAttr = 0x3E;    // 14 on 3
constexpr int kSurround70Attr = 0x07;   // 7 on 0: surroundings with "    70"
constexpr int kSurroundDefAttr = 0x1E;  // 14 on 1: default surroundings
// In code page 437, 0x10 is a triangle pointing right and 0x11 one pointing left, so the pair
// encloses the highlighted text.
constexpr char kLeadPointer = '\x10';
constexpr char kTailPointer = '\x11';

const std::string kEsc = platform::keys::kEscKey;

// Cuts as well as pads: resize() drops what lies beyond width. The width counts bytes, which equal
// screen cells for the _cp texts used here.
std::string Padded(std::string_view text, std::size_t width) {
  std::string out(text);
  out.resize(width, ' ');
  return out;
}

// The caller's arguments in ChoiceMenu's order (marks empty, chosenItem 0).
ChoiceMenuArgs Menu(int firstRow, int firstCol, int itemCount, int visibleCount, int itemWidth,
                    int rowStep, int colStep, std::string items, int initialItem,
                    std::string colours, std::string options, std::string exitKeys) {
  ChoiceMenuArgs m;
  m.firstRow = firstRow;
  m.firstCol = firstCol;
  m.itemCount = itemCount;
  m.visibleCount = visibleCount;
  m.itemWidth = itemWidth;
  m.rowStep = rowStep;
  m.colStep = colStep;
  m.items = std::move(items);
  m.initialItem = initialItem;
  m.colours = std::move(colours);
  m.options = std::move(options);
  m.exitKeys = std::move(exitKeys);
  return m;
}

// Six items of width 5 in a vertical list: text at column 10 of rows 3 to 8.
ChoiceMenuArgs Phonetic(const std::string& options, int initial) {
  // The items have no separators: ChoiceMenu cuts the string by itemWidth, so each name must fill
  // exactly five characters, blanks included ("Kilo ", "Zulu "). In "    70" the first four places
  // are blank and take the default item and highlight colours; the '7' and '0' set the
  // surroundings to 7 on 0.
  return Menu(3, 10, 6, 6, 5, 1, 0, "AlphaBravoHotelKilo OscarZulu ", initial, "    70", options,
              kEsc);
}

// A one-item button at row 3, text from column 10.
ChoiceMenuArgs Button(const std::string& options) {
  // Starts from the vertical list and shrinks it, so position, colours and Esc as exit key stay
  // those of Phonetic. "Button" fills the width of 6, which puts the slot with its pointer cells
  // on columns 9 to 16.
  ChoiceMenuArgs m = Phonetic(options, 1);
  m.itemCount = 1;
  m.visibleCount = 1;
  m.itemWidth = 6;
  m.items = "Button";
  return m;
}

// The editor's menu bar on row 1.
std::string BarItems() {
  std::string items;
  for (std::string_view item :
       {"Kopie "_cp, "Otevři"_cp, "Nový  "_cp, "Zaveď "_cp, "Konec "_cp, "Pomoc "_cp})
    items += item;
  return items;
}

ChoiceMenuArgs MenuBar(const std::string& options, int initial) {
  // Row step 0 and column step 10 lay the items out side by side: text starts at columns 7, 17 and
  // so on to 57, with a pointer cell on either side of each.
  return Menu(1, 7, 6, 6, 6, 0, 10, BarItems(), initial, "    70", options, kEsc);
}

// The help screen's list: eleven 47-character entries, 9 shown on rows 14 to 22.
std::vector<std::string> HelpEntries() {
  std::vector<std::string> entries;
  for (std::string_view e :
       {"C+Ctrl = ulož znak do paměti"_cp, "V+Ctrl = zkopíruj znak z paměti"_cp,
        "U+Ctrl = zruš změny ve znaku"_cp, "R+Ctrl = smaž znak"_cp, "I+Ctrl = inverze"_cp,
        "X+Ctrl = překlopení dle vodorovné osy"_cp, "Y+Ctrl = překlopení dle svislé osy"_cp,
        "Home+Ctrl = posun znaku doleva"_cp, "End+Ctrl = posun znaku doprava"_cp,
        "PgUp+Ctrl = posun znaku nahoru"_cp, "PgDn+Ctrl = posun znaku dolů"_cp})
    entries.push_back(Padded(e, 47));
  return entries;
}

ChoiceMenuArgs HelpList(const std::string& options, int initial) {
  std::string items;
  for (const std::string& e : HelpEntries()) items += e;
  // Text covers columns 8 to 54, with the pointer cells on 7 and 55 and the arrow cells on 56. The
  // empty colour string selects the defaults, so the surroundings are 14 on 1.
  return Menu(14, 8, 11, 9, 47, 1, 0, items, initial, "", options, kEsc);
}

class ChoiceMenuTest : public ::testing::Test {
 protected:
  ChoiceMenuTest() { world.pc.GetConsole().SelectPages(kPage, kPage); }

  // Appends to the display's script. Menus run in the same test read from one queue, so a key the
  // first does not consume can reach the second.
  void Keys(const std::vector<BiosKey>& keys) {
    for (BiosKey k : keys) world.display.AddKey(k);
  }
  // For menus that return by themselves. If the script runs short, ScriptEnded escapes from here
  // and fails the test.
  void Run(ChoiceMenuArgs& m) { textui::ChoiceMenu(ui, m); }
  // Runs the menu until the script is used up inside the key loop, so the
  // screen can be looked at in the middle of a session.
  void RunUntilScriptEnds(ChoiceMenuArgs& m) {
    EXPECT_THROW(textui::ChoiceMenu(ui, m), platform::machine::ScriptEnded);
  }

  std::string Cells(int row, int first, int last) const {
    return world.Text(kPage, row, first, last);
  }
  char Cell(int row, int column) const { return Cells(row, column, column)[0]; }
  int Attr(int row, int column) const { return world.Attr(kPage, row, column); }
  // Whether every cell of row from first to last carries attr.
  bool AllAttr(int row, int first, int last, int attr) const {
    for (int c = first; c <= last; ++c)
      if (Attr(row, c) != attr) return false;
    return true;
  }
  int Beeps() const { return testing_support::RefusalTones(world.display); }
  // Rows of a vertical list (first..last) whose slot carries the highlight.
  std::vector<int> HighlightedRows(int first, int last, int leadColumn) const {
    // Collects every match, so comparing with a one-element vector also catches a second highlight
    // left behind. A pointer in item colours, as option "o" paints it, does not count.
    std::vector<int> rows;
    for (int r = first; r <= last; ++r)
      if (Cell(r, leadColumn) == kLeadPointer && Attr(r, leadColumn) == kHighlightAttr)
        rows.push_back(r);
    return rows;
  }

  // world has to be declared before ui: members are built in declaration order and ui is
  // constructed from world.pc. The text "untouched" is the initial MenuExitKey and stands for "no
  // key reported".
  testing_support::TestWorld world;
  textui::Toolkit ui{world.pc, "untouched", ""};
};

// --- layout ----------------------------------------------------------------

TEST_F(ChoiceMenuTest, MenuBarSlotsAdvanceByTheColumnStep) {
  // Option "s" shows the menu and returns without waiting for a key, so none are queued.
  ChoiceMenuArgs bar = MenuBar("s", 2);
  Run(bar);
  const std::string items = BarItems();
  for (int s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    const std::string text = items.substr(6 * s, 6);
    // The lead cell is one column left of the text. For s = 1 it is 16, and the slot runs from 16
    // to 23: pointer, six letters, pointer.
    const int lead = 6 + 10 * s;
    if (s == 1) {
      EXPECT_EQ(Cells(1, lead, lead + 7), kLeadPointer + text + kTailPointer);
      EXPECT_TRUE(AllAttr(1, lead, lead + 7, kHighlightAttr));
    } else {
      EXPECT_EQ(Cells(1, lead, lead + 7), " " + text + " ");
      EXPECT_TRUE(AllAttr(1, lead, lead + 7, kItemAttr));
    }
  }
  // No scrolling: both arrow cells are cleared in the surroundings' colour.
  for (int column : {14, 64}) {
    // The arrow cells follow the first and the last slot of eight cells each: 6 + 8 = 14 and 56 +
    // 8 = 64.
    EXPECT_EQ(Cell(1, column), ' ');
    EXPECT_EQ(Attr(1, column), kSurround70Attr);
  }
  EXPECT_EQ(world.pc.GetConsole().Foreground(), 7);
  EXPECT_EQ(world.pc.GetConsole().Background(), 0);
  EXPECT_EQ(ui.MenuExitKey, "untouched");
}

TEST_F(ChoiceMenuTest, ShowOnlyWithCapitalOLeavesNoHighlight) {
  ChoiceMenuArgs quit = Menu(1, 28, 2, 2, 3, 0, 9, "AnoNe ", 2, "", "sO", kEsc);
  // 42 is no item of this menu, so finding it later proves that showing alone writes no choice
  // back.
  quit.chosenItem = 42;
  Run(quit);
  EXPECT_EQ(Cells(1, 27, 31), " Ano ");
  EXPECT_EQ(Cells(1, 36, 40), " Ne  ");
  EXPECT_TRUE(AllAttr(1, 27, 31, kItemAttr));
  EXPECT_TRUE(AllAttr(1, 36, 40, kItemAttr));
  EXPECT_EQ(quit.chosenItem, 42);
  EXPECT_EQ(ui.MenuExitKey, "untouched");
  EXPECT_EQ(world.pc.GetConsole().Foreground(), 14);
  EXPECT_EQ(world.pc.GetConsole().Background(), 1);
}

TEST_F(ChoiceMenuTest, LowerCaseOPaintsTheChosenItemPointedInItemColours) {
  ChoiceMenuArgs m = Phonetic("o", 3);
  Keys({key::kEnter});
  Run(m);
  // Lower-case o keeps the pointers and takes off the highlight colours, while capital O removes
  // the pointers too.
  EXPECT_EQ(Cells(5, 9, 15), kLeadPointer + std::string("Hotel") + kTailPointer);
  EXPECT_TRUE(AllAttr(5, 9, 15, kItemAttr));
}

// --- set-up write-backs ----------------------------------------------------

struct SetUpCase {
  const char* name;
  int itemCount;
  int visibleCount;
  int initialItem;
  std::string colours;
  std::string marks;
  // The want fields are what the arguments hold after the call: ChoiceMenu writes the repaired
  // values back into the caller's struct.
  int wantVisible;
  int wantInitial;
  std::string wantColours;
  std::string wantMarks;
};

void PrintTo(const SetUpCase& c, std::ostream* os) {
  *os << c.name;
}

class ChoiceMenuSetUp : public ChoiceMenuTest, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(ChoiceMenuSetUp, RepairsTheCallersArguments) {
  const SetUpCase& c = GetParam();
  ChoiceMenuArgs m = Phonetic("s", c.initialItem);
  m.itemCount = c.itemCount;
  m.visibleCount = c.visibleCount;
  m.colours = c.colours;
  m.marks = c.marks;
  Run(m);
  EXPECT_EQ(m.visibleCount, c.wantVisible);
  EXPECT_EQ(m.initialItem, c.wantInitial);
  EXPECT_EQ(m.colours, c.wantColours);
  EXPECT_EQ(m.marks, c.wantMarks);
  // The normalised initial item is the one highlighted.
  const int slot = std::min(c.wantInitial - 1, c.wantVisible - 1);
  // An initial item beyond the window is scrolled into the last slot: with 3 slots and item 5 the
  // slot index is 2, which is row 5.
  EXPECT_EQ(HighlightedRows(3, 2 + c.wantVisible, 9), std::vector<int>{3 + slot});
}

// The initial item wraps round the item count: with 6 items, 0 becomes 6, 8 becomes 2 and -7
// becomes 5 (-7 + 2 * 6). The visible count is held between 1 and the item count. Colours are
// padded with blanks to eight characters and marks to one per item; longer texts stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceMenuSetUp,
    ::testing::Values(
        SetUpCase{"InitialZeroIsTheLast", 6, 6, 0, "    70", "", 6, 6, "    70  ", "      "},
        SetUpCase{"InitialPastTheEndWraps", 6, 6, 8, "", "", 6, 2, "        ", "      "},
        SetUpCase{"NegativeInitialWrapsDownwards", 6, 6, -7, "", "", 6, 5, "        ", "      "},
        // -2147483649 is 4 below a multiple of 6: item 4, with no overflow on the way.
        SetUpCase{"LowestInitialWrapsWithoutOverflow", 6, 6, std::numeric_limits<int>::min(), "",
                  "", 6, 4, "        ", "      "},
        SetUpCase{"TooManySlotsLowered", 4, 10, 1, "", " x", 4, 1, "        ", " x  "},
        SetUpCase{"NoSlotsRaisedToOne", 6, 0, 1, "", "", 1, 1, "        ", "      "},
        SetUpCase{"InitialBeyondTheWindowShownInTheLastSlot", 6, 3, 5, "", "", 3, 5, "        ",
                  "      "},
        SetUpCase{"LongTextsKept", 3, 3, 2, "07>3abcdef", "x yz", 3, 2, "07>3abcdef", "x yz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoiceMenuTest, ListOpenedOnItsLastItemShowsTheUpArrowOnly) {
  // Eleven entries in nine slots leave two hidden above: row 14 shows entry 3, index 2, and row 22
  // the last one, index 10.
  ChoiceMenuArgs help = HelpList("s", 11);
  Run(help);
  const auto entries = HelpEntries();
  for (int r = 14; r <= 22; ++r) EXPECT_EQ(Cells(r, 8, 54), entries[r - 14 + 2]) << r;
  EXPECT_EQ(HighlightedRows(14, 22, 7), std::vector<int>{22});
  EXPECT_EQ(Cell(14, 56), '\x18');
  EXPECT_EQ(Attr(14, 56), kHighlightAttr);
  // An arrow cell without an arrow keeps the highlight colour as long as the list scrolls; a list
  // that fits gets the surroundings' colour there instead.
  EXPECT_EQ(Cell(22, 56), ' ');
  EXPECT_EQ(Attr(22, 56), kHighlightAttr);
}

TEST_F(ChoiceMenuTest, SpareSlotsAreBlankedAndStaleArrowsCleared) {
  // Junk where the slots and arrow cells of a longer list would be.
  platform::machine::Console& console = world.pc.GetConsole();
  // Bright white on red differs from the colours the menu uses here, so a cell it failed to touch
  // shows up by character and by colour.
  console.SetColour(15, 4);
  for (int r = 3; r <= 12; ++r) {
    console.Locate(r, 1);
    console.Write(std::string(20, 'X'));
  }
  ChoiceMenuArgs m = Phonetic("s", 1);
  // Four items in ten requested slots: rows 3 to 6 hold items, rows 7 to 12 are spare.
  m.itemCount = 4;
  m.visibleCount = 10;
  Run(m);
  EXPECT_EQ(m.visibleCount, 4);
  for (int r = 7; r <= 12; ++r) {
    EXPECT_EQ(Cells(r, 9, 15), "       ") << r;
    EXPECT_TRUE(AllAttr(r, 9, 15, kItemAttr)) << r;
  }
  // The lower arrow cell is cleared on row 12, the last slot asked for, although the visible count
  // has been lowered to 4 and the last used slot is on row 6.
  for (int r : {3, 12}) {
    EXPECT_EQ(Cell(r, 16), ' ') << r;
    EXPECT_EQ(Attr(r, 16), kSurround70Attr) << r;
  }
}

TEST_F(ChoiceMenuTest, EraseOnReturnBlanksEverySlotAndArrowInTheSurroundColour) {
  // lastRow is kept apart from the menu because Run lowers menu.visibleCount: ten slots from row 3
  // end at row 12, whereas the lowered count of 4 would give row 6.
  struct {
    ChoiceMenuArgs menu;
    int lastRow;  // of the slots asked for
    int attr;
  } cases[] = {
      // Four items asked to show in ten slots: the spare slots go too.
      {[] {
         ChoiceMenuArgs m = Phonetic("r", 2);
         m.itemCount = 4;
         m.visibleCount = 10;
         return m;
       }(),
       12, kSurround70Attr},
      // A scrolling list with both arrows showing.
      {HelpList("r", 5), 22, kSurroundDefAttr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.menu.itemCount);
    Keys({key::kDown, key::kEnter});
    Run(c.menu);
    const int lead = c.menu.firstCol - 1;
    // For the phonetic list lead is 9 and tail 15, for the help list 7 and 55; the arrow cell lies
    // one column beyond the tail.
    const int tail = c.menu.firstCol + c.menu.itemWidth;
    for (int r = c.menu.firstRow; r <= c.lastRow; ++r) {
      EXPECT_EQ(Cells(r, lead, tail), std::string(tail - lead + 1, ' ')) << r;
      EXPECT_TRUE(AllAttr(r, lead, tail, c.attr)) << r;
    }
    for (int r : {c.menu.firstRow, c.lastRow}) {
      EXPECT_EQ(Cell(r, tail + 1), ' ') << r;
      EXPECT_EQ(Attr(r, tail + 1), c.attr) << r;
    }
  }
}

// --- colours ---------------------------------------------------------------

TEST(DecodeColour, CountsFromDigitZeroAndFallsBackOutsideTheRange) {
  // The value is the distance from '0': '?' is 63 - 48 = 15 and 'O' is 79 - 48 = 31, while 'P'
  // gives 32 and falls back. The range can be narrower: '@' is 16, accepted up to 31 but not up to
  // 15. '\xff' is out of range whether char is signed or not.
  struct {
    char c;
    int low, high, fallback, want;
  } cases[] = {
      {'0', 0, 31, 5, 0},  {'9', 0, 31, 5, 9},  {':', 0, 31, 5, 10},   {'?', 0, 31, 5, 15},
      {'@', 0, 31, 5, 16}, {'O', 0, 31, 5, 31}, {'P', 0, 31, 5, 5},    {' ', 0, 31, 5, 5},
      {'@', 0, 15, 7, 7},  {'/', 0, 31, 5, 5},  {'\xff', 0, 31, 5, 5}, {'3', 4, 9, 6, 6},
  };
  for (const auto& c : cases)
    EXPECT_EQ(textui::DecodeColour(c.c, c.low, c.high, c.fallback), c.want) << c.c;
}

struct ColourCase {
  std::string colours;
  int normal, highlighted, markedNormal, markedHighlighted;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << '"' << c.colours << '"';
}

class ChoiceMenuColours : public ChoiceMenuTest,
                          public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ChoiceMenuColours, DecideItemHighlightAndMarkedLooks) {
  const ColourCase& c = GetParam();
  // Item 2 is marked; highlight item 1, then item 2.
  for (int initial : {1, 2}) {
    ChoiceMenuArgs m = Phonetic("s", initial);
    m.colours = c.colours;
    m.marks = " x";
    Run(m);
    const bool first = initial == 1;
    // Item 1 is on row 3 and item 2 on row 4. Column 10 is the first text cell, so the pointer
    // cells play no part here.
    EXPECT_EQ(Attr(3, 10), first ? c.highlighted : c.normal) << initial;
    EXPECT_EQ(Attr(4, 10), first ? c.markedNormal : c.markedHighlighted) << initial;
  }
}

// Places 1 to 4 give foreground and background of the items, then of the highlight; 5 and 6 belong
// to the surroundings, 7 and 8 are the foregrounds of a marked item, plain and highlighted. So
// "1234  56" gives 0x21, 0x43, 0x25 and 0x46. "P" decodes to 32, outside the range, and the
// default 0 is used. Foreground 17 is 1 plus the blink bit, hence 0x70 + 0x80 + 1 = 0xF1.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceMenuColours,
                         ::testing::Values(ColourCase{"", 0x70, 0x3E, 0x73, 0x37},
                                           ColourCase{"    70", 0x70, 0x3E, 0x73, 0x37},
                                           ColourCase{"9", 0x79, 0x3E, 0x73, 0x37},
                                           ColourCase{"P", 0x70, 0x3E, 0x73, 0x37},
                                           ColourCase{"1234  56", 0x21, 0x43, 0x25, 0x46},
                                           // 17: blinking blue
                                           ColourCase{"A", 0xF1, 0x3E, 0x73, 0x37}));

// --- key rules -------------------------------------------------------------

enum class Layout { kPhonetic, kButton, kBar, kHelp, kSingleSlot };

struct KeyCase {
  const char* name;
  Layout layout;
  std::string options;
  int initial;
  std::string exitKeys;
  std::string marks;
  std::vector<BiosKey> keys;
  // May lie outside the items: a menu without "c" that is left past an end reports the position it
  // would have reached, such as 0 or 12.
  int wantChosen;
  // Holds two bytes for a key such as Up. Typed letters come back in the case typed: "x" is
  // reported as "x" although it matched the exit key "X".
  std::string wantExitKey;
  int wantBeeps = 0;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

ChoiceMenuArgs MenuFor(const KeyCase& c) {
  ChoiceMenuArgs m;
  switch (c.layout) {
    case Layout::kPhonetic:
      m = Phonetic(c.options, c.initial);
      break;
    case Layout::kButton:
      // The button starts on its single item whatever c.initial says; the button cases all give 1.
      m = Button(c.options);
      break;
    case Layout::kBar:
      m = MenuBar(c.options, c.initial);
      break;
    case Layout::kHelp:
      m = HelpList(c.options, c.initial);
      break;
    case Layout::kSingleSlot:
      m = Phonetic(c.options, c.initial);
      // Six items seen through one slot. Paging moves by the visible count less one, so here by 0,
      // and the item stays.
      m.visibleCount = 1;
      break;
  }
  // Set after the builder, which puts in Esc: a case with empty exitKeys then really has no exit
  // key.
  m.exitKeys = c.exitKeys;
  m.marks = c.marks;
  return m;
}

// The cases use hot letters in two ways: "q" only moves to the item, "Q" moves and chooses at once
// unless the item is marked. The search starts after the current item and wraps: K from Kopie
// finds Konec, K from Konec or Pomoc finds Kopie.
class ChoiceMenuKeys : public ChoiceMenuTest, public ::testing::WithParamInterface<KeyCase> {};

// Without "c", a step or page past an end leaves the menu. In the help list a page is 9 - 1 = 8
// items: PgUp from item 4 reports 4 - 8 = -4 and PgDn 12. With "c" the result wraps over the 11
// items, and -4 becomes 7.
TEST_P(ChoiceMenuKeys, EndsWithTheExpectedChoice) {
  const KeyCase& c = GetParam();
  ChoiceMenuArgs m = MenuFor(c);
  Keys(c.keys);
  // Exit keys are looked up before a key's own action: with Up listed, Up ends on item 1 without
  // stepping. Esc under "e" goes back to the initial item, but listed as an exit key it ends where
  // the highlight stands, on item 3 in that case.
  Run(m);
  EXPECT_EQ(m.chosenItem, c.wantChosen);
  EXPECT_EQ(ui.MenuExitKey, c.wantExitKey);
  EXPECT_EQ(Beeps(), c.wantBeeps);
}

// In a list of exit keys this pair is one entry. A typed 'H' equals its second byte, yet must not
// match it; with "q" it moves to Hotel instead.
const std::string kUpEntry = ExtendedKey(scan::kUp);    // byte 0 and "H"
// Matching upper-cases the second byte too: Ctrl+Left has scan code 0x73, which is 's' and becomes
// 'S', 0x53, the code of Del. So that key ends a menu that lists Del, and is reported as itself.
const std::string kDelEntry = ExtendedKey(scan::kDel);  // byte 0 and "S"

// Phonetic items: 1 Alpha, 2 Bravo, 3 Hotel, 4 Kilo, 5 Oscar, 6 Zulu.
// Menu bar: 1 Kopie, 2 Otevři, 3 Nový, 4 Zaveď, 5 Konec, 6 Pomoc.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceMenuKeys,
    ::testing::Values(
        // stepping
        KeyCase{"CyclicUpFromFirstWraps",
                Layout::kPhonetic,
                "c",
                1,
                kEsc,
                "",
                {key::kUp, key::kEnter},
                6,
                "\r"},
        KeyCase{"CyclicDownFromLastWraps",
                Layout::kPhonetic,
                "c",
                6,
                kEsc,
                "",
                {key::kDown, key::kEnter},
                1,
                "\r"},
        KeyCase{"LeftAndRightStepAVerticalList",
                Layout::kPhonetic,
                "",
                3,
                kEsc,
                "",
                {key::kRight, key::kRight, key::kLeft, key::kEnter},
                4,
                "\r"},
        KeyCase{"HomeAndEnd",
                Layout::kPhonetic,
                "",
                3,
                kEsc,
                "",
                {key::kEnd, key::kHome, key::kDown, key::kEnter},
                2,
                "\r"},
        KeyCase{"ButtonLeftByUp",
                Layout::kButton,
                "",
                1,
                kEsc,
                "",
                {key::kUp},
                0,
                ExtendedKey(scan::kUp)},
        KeyCase{"ButtonLeftByLeft",
                Layout::kButton,
                "",
                1,
                kEsc,
                "",
                {key::kLeft},
                0,
                ExtendedKey(scan::kLeft)},
        KeyCase{"ButtonLeftByDown",
                Layout::kButton,
                "",
                1,
                kEsc,
                "",
                {key::kDown},
                2,
                ExtendedKey(scan::kDown)},
        KeyCase{"ButtonLeftByRight",
                Layout::kButton,
                "",
                1,
                kEsc,
                "",
                {key::kRight},
                2,
                ExtendedKey(scan::kRight)},
        KeyCase{"ButtonPressed", Layout::kButton, "", 1, kEsc, "", {key::kEnter}, 1, "\r"},
        KeyCase{"PgUpPastTheTop",
                Layout::kHelp,
                "",
                4,
                kEsc,
                "",
                {key::kPgUp},
                -4,
                ExtendedKey(scan::kPgUp)},
        KeyCase{"PgDnPastTheEnd",
                Layout::kHelp,
                "",
                4,
                kEsc,
                "",
                {key::kPgDn},
                12,
                ExtendedKey(scan::kPgDn)},
        KeyCase{
            "CyclicPgUpWraps", Layout::kHelp, "c", 4, kEsc, "", {key::kPgUp, key::kEnter}, 7, "\r"},
        KeyCase{"CyclicPgUpThenPgDnReturns",
                Layout::kHelp,
                "c",
                4,
                kEsc,
                "",
                {key::kPgUp, key::kPgDn, key::kEnter},
                4,
                "\r"},
        KeyCase{"OneSlotPagesByZero",
                Layout::kSingleSlot,
                "",
                3,
                kEsc,
                "",
                {key::kPgDn, key::kPgUp, key::kEnter},
                3,
                "\r"},
        KeyCase{"OtherTwoByteKeysIgnored",
                Layout::kPhonetic,
                "",
                1,
                kEsc,
                "",
                {key::kF1, key::kIns, key::kF3, key::kDown, key::kCtrlEnter},
                2,
                "\n"},
        // Enter, marks and exit keys
        KeyCase{"EnterOnAMarkedItemBeeps",
                Layout::kPhonetic,
                "",
                2,
                kEsc,
                " x",
                {key::kEnter, key::kDown, key::kEnter},
                3,
                "\r",
                1},
        KeyCase{"ExitKeyEndsEvenOnAMarkedItem",
                Layout::kPhonetic,
                "",
                2,
                kEsc,
                " x",
                {key::kEnter, key::kEsc},
                2,
                kEsc,
                1},
        KeyCase{"TypedHIsNotTheUpEntry",
                Layout::kPhonetic,
                "q",
                1,
                kUpEntry + kEsc,
                "",
                {key::Char('H'), key::kEnter},
                3,
                "\r"},
        KeyCase{"UpEntryEndsBeforeStepping",
                Layout::kPhonetic,
                "q",
                1,
                kUpEntry + kEsc,
                "",
                {key::kUp},
                1,
                ExtendedKey(scan::kUp)},
        KeyCase{"CtrlLeftUpperCasedMatchesDel",
                Layout::kPhonetic,
                "",
                2,
                kDelEntry,
                "",
                {key::kCtrlLeft},
                2,
                ExtendedKey(scan::kCtrlLeft)},
        KeyCase{"TypedLetterUpperCasedMatchesExitLetter",
                Layout::kPhonetic,
                "",
                4,
                "X",
                "",
                {key::Char('x')},
                4,
                "x"},
        KeyCase{"EscWithEReturnsToInitial",
                Layout::kPhonetic,
                "e",
                2,
                "",
                "",
                {key::kDown, key::kDown, key::kEsc},
                2,
                kEsc},
        KeyCase{"EscListedAsExitKeyWinsOverE",
                Layout::kPhonetic,
                "e",
                2,
                kEsc,
                "",
                {key::kDown, key::kEsc},
                3,
                kEsc},
        KeyCase{"AnyKeyChooses", Layout::kPhonetic, "i", 3, "", "", {key::Char('z')}, 3, "z"},
        KeyCase{"AnyKeyWithHotLetterMovesThenChooses",
                Layout::kPhonetic,
                "iq",
                1,
                "",
                "",
                {key::Char('o')},
                5,
                "o"},
        KeyCase{"AnyKeyWithHotLetterMissChoosesCurrent",
                Layout::kPhonetic,
                "iq",
                2,
                "",
                "",
                {key::Char('x')},
                2,
                "x"},
        // hot letters on the menu bar ("cQO")
        KeyCase{"BarKFromKopieChoosesKonec",
                Layout::kBar,
                "cQO",
                1,
                kEsc,
                "",
                {key::Char('K')},
                5,
                "K"},
        KeyCase{"BarSmallKFromNovyChoosesKonec",
                Layout::kBar,
                "cQO",
                3,
                kEsc,
                "",
                {key::Char('k')},
                5,
                "k"},
        KeyCase{"BarKFromKonecWrapsToKopie",
                Layout::kBar,
                "cQO",
                5,
                kEsc,
                "",
                {key::Char('K')},
                1,
                "K"},
        KeyCase{"BarKFromPomocWrapsToKopie",
                Layout::kBar,
                "cQO",
                6,
                kEsc,
                "",
                {key::Char('K')},
                1,
                "K"},
        KeyCase{"BarUnknownLetterDoesNothing",
                Layout::kBar,
                "cQO",
                4,
                kEsc,
                "",
                {key::Char('x'), key::kEsc},
                4,
                kEsc},
        KeyCase{"CapitalQOnAMarkedItemOnlyMoves",
                Layout::kBar,
                "cQO",
                1,
                kEsc,
                "    x ",
                {key::Char('K'), key::kEsc},
                5,
                kEsc},
        KeyCase{"SmallQOnlyMoves",
                Layout::kPhonetic,
                "q",
                1,
                kEsc,
                "",
                {key::Char('z'), key::kEnter},
                6,
                "\r"},
        KeyCase{"HelpListPThenPReachesTheLastEntry",
                Layout::kHelp,
                "cq",
                1,
                kEsc,
                "",
                {key::Char('p'), key::Char('p'), key::kEnter},
                11,
                "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoiceMenuTest, HotLetterIgnoresLeadingBlanksOfTheItem) {
  ChoiceMenuArgs m = Phonetic("q", 1);
  // The second item is "  Zed": its first character is a blank, so Z matches if the search skips
  // to the first letter.
  m.items = "Alpha  Zed";
  m.itemCount = 2;
  m.visibleCount = 2;
  Keys({key::Char('z'), key::kEnter});
  Run(m);
  EXPECT_EQ(m.chosenItem, 2);
}

TEST_F(ChoiceMenuTest, ButtonLeftByAnArrowKeepsNoHighlight) {
  // Without "c" a single item has no neighbour: Up and Left lead to 0, Down and Right to 2.
  // Neither is an item, so the slot goes back to plain colours and blank pointer cells.
  for (BiosKey arrow : {key::kUp, key::kLeft, key::kDown, key::kRight}) {
    ChoiceMenuArgs m = Button("");
    Keys({arrow});
    Run(m);
    EXPECT_EQ(Cells(3, 9, 16), " Button ") << int(arrow.scan);
    EXPECT_TRUE(AllAttr(3, 9, 16, kItemAttr)) << int(arrow.scan);
  }
}

TEST_F(ChoiceMenuTest, LeavingPastAnEndRepaintsNothingWithO) {
  ChoiceMenuArgs m = Phonetic("O", 6);
  Keys({key::kDown});
  Run(m);
  // 6 + 1: the position past the end is reported as it is, not held at the last item.
  EXPECT_EQ(m.chosenItem, 7);
  EXPECT_TRUE(HighlightedRows(3, 8, 9).empty());
  EXPECT_EQ(Cells(8, 9, 15), " Zulu  ");
}

// --- scrolling -------------------------------------------------------------

TEST_F(ChoiceMenuTest, HelpListWrapsAndScrollsToShowTheLastEntries) {
  ChoiceMenuArgs help = HelpList("cOq", 1);
  // "c" wraps Up from item 1 to item 11, which scrolls the window to entries 3 to 11.
  Keys({key::kUp});
  // Stopping inside the key loop keeps the highlight: with "O" a returning menu would repaint the
  // item plain.
  RunUntilScriptEnds(help);
  const auto entries = HelpEntries();
  for (int r = 14; r <= 22; ++r) EXPECT_EQ(Cells(r, 8, 54), entries[r - 12]) << r;
  EXPECT_EQ(HighlightedRows(14, 22, 7), std::vector<int>{22});
  EXPECT_EQ(Cell(14, 56), '\x18');
  EXPECT_EQ(Cell(22, 56), ' ');
}

TEST_F(ChoiceMenuTest, SteppingBelowTheWindowScrollsByOneAndShowsBothArrows) {
  // Item 9 starts in the last of nine slots, so one step down to item 10 moves the window to
  // entries 2 to 10; row 14 then shows index 1, hence r - 13.
  ChoiceMenuArgs help = HelpList("cOq", 9);
  Keys({key::kDown});
  RunUntilScriptEnds(help);
  const auto entries = HelpEntries();
  for (int r = 14; r <= 22; ++r) EXPECT_EQ(Cells(r, 8, 54), entries[r - 13]) << r;
  EXPECT_EQ(HighlightedRows(14, 22, 7), std::vector<int>{22});
  EXPECT_EQ(Cell(14, 56), '\x18');
  EXPECT_EQ(Cell(22, 56), '\x19');
  EXPECT_EQ(Attr(22, 56), kHighlightAttr);
}

TEST_F(ChoiceMenuTest, HelpListHotLetterChoiceIsRepaintedPlain) {
  ChoiceMenuArgs help = HelpList("cOq", 1);
  // Up wraps to entry 11. The first P searches on from there, wraps and finds entry 10, the second
  // finds 11; with small q Enter is still needed to choose.
  Keys({key::kUp, key::Char('p'), key::Char('p'), key::kEnter});
  Run(help);
  EXPECT_EQ(help.chosenItem, 11);
  EXPECT_EQ(Cells(22, 7, 55), " " + HelpEntries()[10] + " ");
  EXPECT_TRUE(AllAttr(22, 7, 55, kItemAttr));
  EXPECT_EQ(world.pc.GetConsole().Foreground(), 14);
  EXPECT_EQ(world.pc.GetConsole().Background(), 1);
}

// --- type-ahead ------------------------------------------------------------

struct TypeAheadCase {
  const char* name;
  std::vector<BiosKey> keys;
  int wantRow;     // row of the highlighted item
  int wantCursor;  // column of the visible cursor, 0 when hidden
  int wantBeeps;
};

void PrintTo(const TypeAheadCase& c, std::ostream* os) {
  *os << c.name;
}

class ChoiceMenuTypeAhead : public ChoiceMenuTest,
                            public ::testing::WithParamInterface<TypeAheadCase> {};

// ALPHA, BETA and BEAM on rows 5 to 7, text from column 20.
TEST_P(ChoiceMenuTypeAhead, SearchMovesTheHighlightAndTheCursor) {
  const TypeAheadCase& c = GetParam();
  // BETA and BEAM share "BE", so the third letter decides between them. "u" turns the type-ahead
  // on, and "c" lets Down from row 7 go round to row 5.
  ChoiceMenuArgs m = Menu(5, 20, 3, 3, 5, 1, 0, "ALPHABETA BEAM ", 1, "    70", "cu", kEsc);
  Keys(c.keys);
  // The menu must still be open here: highlight and cursor are looked at in the middle of the
  // search.
  RunUntilScriptEnds(m);
  EXPECT_EQ(HighlightedRows(5, 7, 19), std::vector<int>{c.wantRow});
  EXPECT_EQ(Beeps(), c.wantBeeps);
  // 0 can stand for a hidden cursor because the text starts at column 20. A visible one sits on
  // the last letter matched, at 20 plus the prefix length less 1: "BEA" gives 22.
  EXPECT_EQ(world.pc.CursorVisible(), c.wantCursor != 0);
  if (c.wantCursor != 0) {
    EXPECT_EQ(world.pc.CursorRow(kPage), c.wantRow);
    EXPECT_EQ(world.pc.CursorColumn(kPage), c.wantCursor);
    // Start and stop line are equal, which makes the cursor a single scan line.
    EXPECT_EQ(world.pc.CursorStartLine(), 8);
    EXPECT_EQ(world.pc.CursorStopLine(), 8);
  }
}

// A miss beeps and drops the letter, so X after "BEA" stays on BEAM. Down empties the prefix:
// after B, E, Down the highlight is on BEAM, and E begins a new prefix that no item has, hence a
// beep. F3 looks for the next item with the same prefix and wraps: BETA, BEAM, BETA. Once five
// letters, the item width, are typed, a further letter is ignored without a beep.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceMenuTypeAhead,
    ::testing::Values(
        TypeAheadCase{"B", {key::Char('B')}, 6, 20, 0},
        TypeAheadCase{"BE", {key::Char('B'), key::Char('E')}, 6, 21, 0},
        TypeAheadCase{"SmallLettersMatchToo", {key::Char('b'), key::Char('e')}, 6, 21, 0},
        TypeAheadCase{"BEA", {key::Char('B'), key::Char('E'), key::Char('A')}, 7, 22, 0},
        TypeAheadCase{"F3FindsOnlyTheItemItself",
                      {key::Char('B'), key::Char('E'), key::Char('A'), key::kF3},
                      7,
                      22,
                      0},
        TypeAheadCase{"MissBeepsAndKeepsAll",
                      {key::Char('B'), key::Char('E'), key::Char('A'), key::Char('X')},
                      7,
                      22,
                      1},
        TypeAheadCase{"DownEmptiesPrefixAndHidesCursor",
                      {key::Char('B'), key::Char('E'), key::Char('A'), key::kDown},
                      5,
                      0,
                      0},
        TypeAheadCase{"AfterDownTheSearchStartsAfresh",
                      {key::Char('B'), key::Char('E'), key::kDown, key::Char('E')},
                      7,
                      0,
                      1},
        TypeAheadCase{"FirstLetterMissHidesCursor", {key::Char('X')}, 5, 0, 1},
        TypeAheadCase{"F3FindsNext", {key::Char('B'), key::kF3}, 7, 20, 0},
        TypeAheadCase{"F3WrapsAround", {key::Char('B'), key::kF3, key::kF3}, 6, 20, 0},
        TypeAheadCase{"F3WithoutPrefixDoesNothing", {key::kF3}, 5, 0, 0},
        TypeAheadCase{"FullPrefixStopsSearching",
                      {key::Char('A'), key::Char('L'), key::Char('P'), key::Char('H'),
                       key::Char('A'), key::Char('B')},
                      5,
                      24,
                      0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChoiceMenuTest, HotLettersWinOverTypeAhead) {
  ChoiceMenuArgs m = Phonetic("qu", 1);
  // K moves to Kilo as a hot letter. X begins no item; the type-ahead would beep at it, so silence
  // shows that letters do not get that far.
  Keys({key::Char('k'), key::Char('x'), key::kEnter});
  Run(m);
  EXPECT_EQ(m.chosenItem, 4);
  EXPECT_EQ(Beeps(), 0);
}

// --- return ----------------------------------------------------------------

TEST_F(ChoiceMenuTest, KeysTypedAheadAreDiscardedOnReturn) {
  ChoiceMenuArgs first = Phonetic("", 1);
  // The three keys wait together when the first menu reads Enter; Down and the second Enter are
  // the ones to be dropped. Esc, queued apart from the burst, survives and ends the second menu.
  world.display.AddBurst({key::kEnter, key::kDown, key::kEnter});
  Keys({key::kEsc});
  Run(first);
  EXPECT_EQ(first.chosenItem, 1);
  // Had Down and Enter survived, this menu would end on item 2.
  ChoiceMenuArgs second = Phonetic("", 1);
  Run(second);
  EXPECT_EQ(ui.MenuExitKey, kEsc);
  EXPECT_EQ(second.chosenItem, 1);
}

TEST_F(ChoiceMenuTest, ZeroItemsIsAFatalError) {
  ChoiceMenuArgs m = Phonetic("s", 1);
  // Option "s" needs no keys, so the FatalError comes from the count of 0 and not from missing
  // input.
  m.itemCount = 0;
  EXPECT_THROW(Run(m), platform::machine::FatalError);
}

}  // namespace
