// The masked input field driven by scripted keys: key rules as tables of
// cases, then the screen (colours, scrolling, cursor) and the write-backs.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/RecordingWorld.h"
#include "tests/support/ToneCount.h"
#include "textui/EditField.h"

namespace {

using platform::keys::BiosKey;
using testing_support::RecordingWorld;
namespace key = platform::keys::key;
namespace scan = platform::keys::scan;
using platform::keys::ExtendedKey;

// Placed away from the left edge, so that tests can also check the cell just before the field.
constexpr int kRow = 5, kColumn = 10;
// The string form of the keys, as exit key lists and MenuExitKey hold them. The key::kUp and
// key::kDown used in scripts are the keystrokes themselves.
const std::string kUp = ExtendedKey(scan::kUp), kDown = ExtendedKey(scan::kDown);

// The cast to an unsigned byte keeps codes above 127, such as E9h, from turning negative where
// char is signed.
std::vector<BiosKey> Typed(std::string_view text) {
  std::vector<BiosKey> keys;
  for (char c : text) keys.push_back(key::Char(static_cast<std::uint8_t>(c)));
  return keys;
}

// Lets a script read as a sum, such as Typed("ab") + key::kEnter. The left operand must already be
// a vector, which is why scripts that begin with a single key wrap it in std::vector{...}.
std::vector<BiosKey> operator+(std::vector<BiosKey> a, const std::vector<BiosKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<BiosKey> operator+(std::vector<BiosKey> a, BiosKey b) {
  a.push_back(b);
  return a;
}

// A field at (5, 10) on page 1 as the editor's dialogs place theirs.
struct FieldRun {
  // Declared before ui on purpose: members are initialised in declaration order and ui is built
  // from world.pc.
  RecordingWorld world;
  textui::Toolkit ui{world.pc, "", ""};

  FieldRun() { world.pc.GetConsole().SelectPages(1, 1); }
  // Queues the whole script first, because EditField does not return until the input ends. The
  // arguments are taken by reference so that tests can inspect what EditField writes back into
  // them.
  std::string Run(textui::EditFieldArgs& args, const std::vector<BiosKey>& keys) {
    for (BiosKey k : keys) world.display.AddKey(k);
    return textui::EditField(ui, args);
  }
  // Counts over the whole life of this FieldRun, so a table case needs its own object to get its
  // own number of beeps.
  int Tones5000() const { return testing_support::RefusalTones(world.display); }
};

// Builds arguments whose width equals the text length. Colours stay empty, which selects the
// default 14 on 3.
textui::EditFieldArgs Field(std::string text, std::string options, int start = 1,
                            std::string exitKeys = "", std::string mask = "",
                            std::string picture = "") {
  textui::EditFieldArgs args;
  args.row = kRow;
  args.column = kColumn;
  // The size has to be read before the next line moves the text away.
  args.width = static_cast<int>(text.size());
  args.text = std::move(text);
  args.start = start;
  args.options = std::move(options);
  args.exitKeys = std::move(exitKeys);
  args.mask = std::move(mask);
  args.picture = std::move(picture);
  return args;
}

// Takes and returns the arguments by value, so a case table can change the width inside an
// expression.
textui::EditFieldArgs WithWidth(textui::EditFieldArgs args, int width) {
  args.width = width;
  return args;
}

// A script with the text, exit key and number of beeps it must produce. Cases in which no key is
// refused leave beeps at 0.
struct KeyCase {
  const char* name;
  textui::EditFieldArgs field;
  std::vector<BiosKey> keys;
  std::string result;
  std::string exitKey;
  int beeps = 0;
};

void RunCases(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that keys, tones and screen contents cannot carry over to the
    // next.
    FieldRun run;
    // EditField writes to its arguments, so it gets a copy and the table stays constant.
    textui::EditFieldArgs args = c.field;
    EXPECT_EQ(run.Run(args, c.keys), c.result);
    EXPECT_EQ(run.ui.MenuExitKey, c.exitKey);
    EXPECT_EQ(run.Tones5000(), c.beeps);
    // Catches a field that ended too early, since keys would then be left in the script.
    EXPECT_TRUE(run.world.display.ScriptUsedUp());
  }
}

using platform::keys::kEnterKey;
using platform::keys::kEscKey;

// A blank field of eight characters with c (stay inside the field) and u (upper-case). In the
// wrapping case a to h fill it and the cursor returns to position 1, where x is inserted: ABCDEFGH
// becomes XABCDEFG and the H drops out.
TEST(EditFieldKeys, NewFontNameEntry) {
  // The mask allows digits, both cases of letters and the underscore. A lambda gives each case its
  // own fresh arguments.
  const auto name = [] { return Field(std::string(8, ' '), "cu", 1, kEscKey, "@N@L@U_"); };
  RunCases({
      {"letters and digits, upper-cased", name(), Typed("ab1") + key::kEnter, "AB1     ",
       kEnterKey},
      {"a hyphen is refused", name(), Typed("ab-") + key::kEnter, "AB      ", kEnterKey, 1},
      {"the underscore is allowed", name(), Typed("a_b") + key::kEnter, "A_B     ", kEnterKey},
      // After the eighth character the cursor is on position 1 again, in insert mode.
      {"wraps instead of ending", name(), Typed("abcdefghx") + key::kEnter, "XABCDEFG", kEnterKey},
      {"Esc keeps the text typed so far", name(), Typed("ab") + key::kEsc, "AB      ", kEscKey},
  });
}

// Option y shows the whole text highlighted, and the first accepted edit replaces it. In "6a7" the
// 6 clears 065, the a beeps without effect and the 7 follows, giving "67 ". A movement key drops
// the highlight instead: after Right, the 9 is inserted at position 2, so 065 becomes 096 and the
// 5 drops out.
TEST(EditFieldKeys, CopyDialogCodeEntry) {
  // Up and Down are in the exit list, so they end the input at once, although without that they
  // would move the cursor.
  const auto code = [] { return Field("065", "y", 1, kEscKey + kUp + kDown, "@N"); };
  RunCases({
      {"the first digit replaces the highlighted text", code(), Typed("6") + key::kEnter, "6  ",
       kEnterKey},
      {"Up is an exit key before it is a movement", code(), {key::kUp}, "065", kUp},
      {"Down likewise", code(), {key::kDown}, "065", kDown},
      {"a letter beeps", code(), Typed("6a7") + key::kEnter, "67 ", kEnterKey, 1},
      {"a refused key keeps the highlighted text", code(), Typed("a9") + key::kEnter, "9  ",
       kEnterKey, 1},
      {"Backspace clears the highlighted text",
       code(),
       {key::kBackspace, key::kEnter},
       "   ",
       kEnterKey},
      {"Del clears the highlighted text", code(), {key::kDel, key::kEnter}, "   ", kEnterKey},
      {"a movement ends the highlight and keeps the text", code(),
       std::vector{key::kRight} + Typed("9") + key::kEnter, "096", kEnterKey},
  });
}

// Without c, a movement past either end leaves the field and reports its key, and a character
// typed into the last position leaves with that character as exit key. With c the cursor wraps
// instead and PgUp is ignored, but adding i makes typing at the end leave again. For example,
// Right three times from position 1 of a three-cell field moves to 2, then to 3, then out.
TEST(EditFieldKeys, EdgesConfinementAndEnds) {
  // The start position counts modulo the text length, here 3: 0 means position 3 and 4 means
  // position 1. INT_MIN and INT_MAX both leave remainder 1, so both mean position 1; in the
  // INT_MAX case that cell holds the fixed #, and the cursor moves on to 2. The extremes matter
  // because plain arithmetic such as start - 1 would overflow at INT_MIN.
  RunCases({
      {"Left at the first position leaves",
       Field("abc", ""),
       {key::kLeft},
       "abc",
       ExtendedKey(scan::kLeft)},
      {"Up leaves once at the first position",
       Field("abc", "", 2),
       {key::kUp, key::kUp},
       "abc",
       kUp},
      {"Right onto the visible width leaves", Field("abc", ""), std::vector(3, key::kRight), "abc",
       ExtendedKey(scan::kRight)},
      {"typing into the last position leaves", Field("abc", "", 3), Typed("x"), "abx", "x"},
      {"PgDn leaves", Field("abc", ""), {key::kPgDn}, "abc", ExtendedKey(scan::kPgDn)},
      {"with c PgUp does nothing", Field("abc", "c"), {key::kPgUp, key::kEnter}, "abc", kEnterKey},
      {"with c Left wraps to the end", Field("abc", "c"),
       std::vector{key::kLeft} + Typed("z") + key::kEnter, "abz", kEnterKey},
      {"with c Right wraps to the start", Field("abc", "pc", 3),
       std::vector{key::kRight} + Typed("z") + key::kEnter, "zbc", kEnterKey},
      {"with c typing at the end wraps", Field("abc", "pc", 3), Typed("xy") + key::kEnter, "ybx",
       kEnterKey},
      {"with ci typing at the end leaves", Field("abc", "ci", 3), Typed("z"), "abz", "z"},
      {"Ctrl+Enter confirms", Field("abc", ""), {key::kCtrlEnter}, "abc", "\n"},
      {"start 0 is the last position", Field("abc", "pc", 0), Typed("z") + key::kEnter, "abz",
       kEnterKey},
      {"start n+1 is the first position", Field("abc", "pc", 4), Typed("z") + key::kEnter, "zbc",
       kEnterKey},
      {"the lowest start counts modulo the capacity", Field("abc", "pc", INT_MIN),
       Typed("z") + key::kEnter, "zbc", kEnterKey},
      {"the highest start likewise", Field("#bc", "pc", INT_MAX, "", "", "#"),
       Typed("z") + key::kEnter, "#zc", kEnterKey},
  });
}

// The length of the text never changes: an insertion pushes the last character out, and a deletion
// fills up with a blank at the end. Insert mode is the default, p starts in overwrite mode and Ins
// switches between them. Option letters work in either case, as "UC" shows.
TEST(EditFieldKeys, EditingKeys) {
  // End looks at the last non-blank character: in "ab  " it goes to position 3, while in the full
  // "abcd" it stays on 4. Esc without e is ignored and does not beep, unlike Tab, which is refused
  // as a control byte. The expected text with high bytes is split into two literals because c is a
  // hex digit, and "\xFFc" would be read as a single escape.
  RunCases({
      {"insert mode shifts right", Field("abc", "c"), Typed("z") + key::kEnter, "zab", kEnterKey},
      {"p starts in overwrite mode", Field("abc", "pc"), Typed("z") + key::kEnter, "zbc",
       kEnterKey},
      {"Ins switches to overwrite", Field("abc", "c"),
       std::vector{key::kIns} + Typed("z") + key::kEnter, "zbc", kEnterKey},
      {"Ins switches to insert", Field("abc", "pc"),
       std::vector{key::kIns} + Typed("z") + key::kEnter, "zab", kEnterKey},
      {"Backspace deletes before the cursor",
       Field("abc", "c", 3),
       {key::kBackspace, key::kEnter},
       "ac ",
       kEnterKey},
      {"Backspace at the start does nothing",
       Field("abc", "c"),
       {key::kBackspace, key::kEnter},
       "abc",
       kEnterKey},
      {"Del closes the gap", Field("abc", "c", 2), {key::kDel, key::kEnter}, "ac ", kEnterKey},
      {"End goes behind the last character", Field("ab  ", "c"),
       std::vector{key::kEnd} + Typed("x") + key::kEnter, "abx ", kEnterKey},
      {"End on a full text stays on the last one", Field("abcd", "pc"),
       std::vector{key::kEnd} + Typed("x") + key::kEnter, "abcx", kEnterKey},
      {"Home goes to the start", Field("abc", "pc", 3),
       std::vector{key::kHome} + Typed("z") + key::kEnter, "zbc", kEnterKey},
      {"l lower-cases", Field("   ", "lc"), Typed("AbC") + key::kEnter, "abc", kEnterKey},
      {"u upper-cases", Field("   ", "UC"), Typed("AbC") + key::kEnter, "ABC", kEnterKey},
      {"u wins over l", Field("   ", "luc"), Typed("AbC") + key::kEnter, "ABC", kEnterKey},
      {"control bytes are refused",
       Field("abc", "c"),
       {key::kTab, key::kEnter},
       "abc",
       kEnterKey,
       1},
      {"an empty mask allows high bytes", Field("abc", "pc"), Typed("\xE9\xFF") + key::kEnter,
       "\xE9\xFF"
       "c",
       kEnterKey},
      {"with e Esc restores the initial text", Field("abc", "e"), Typed("xy") + key::kEsc, "abc",
       kEscKey},
      {"without e Esc does nothing", Field("abc", "c"), Typed("x") + key::kEsc + key::kEnter, "xab",
       kEnterKey},
      {"an exit Esc wins over e", Field("abc", "e", 1, kEscKey), Typed("x") + key::kEsc, "xab",
       kEscKey},
  });
}

// Letters are compared with the exit list in upper case, yet the key is reported as typed.
// Extended keys stand in the list as a zero byte followed by the scan byte, so a plain letter must
// not match that second byte.
TEST(EditFieldKeys, ExitKeyMatching) {
  // With the list "0 H" plus "H", a typed h first meets the H that belongs to the extended key.
  // The search stops there, so the h is entered as text although a plain H follows. Ctrl+Right has
  // the scan byte t, which is upper-cased for the search as well, so the list needs T while the
  // reported key keeps the t.
  RunCases({
      {"a typed h matches H", Field("abc", "c", 1, "H"), Typed("h"), "abc", "h"},
      {"but not the scan half of 0 H", Field("abc", "c", 1, ExtendedKey('H')),
       Typed("h") + key::kEnter, "hab", kEnterKey},
      {"only the first H is looked at", Field("abc", "c", 1, ExtendedKey('H') + "H"),
       Typed("h") + key::kEnter, "hab", kEnterKey},
      {"Ctrl+Right is searched as 0 T",
       Field("abc", "c", 1, ExtendedKey('T')),
       {key::kCtrlRight},
       "abc",
       ExtendedKey('t')},
      {"a one-byte key is matched after a two-byte one", Field("abc", "c", 1, kUp + "Q"),
       Typed("q"), "abc", "q"},
  });
}

// Non-blank picture characters are fixed: the hyphen replaces the ? at position 3 and splits the
// text into two parts that shift separately. Inserting X at position 1 turns "ab" into "Xa" and
// loses the b, while "de" stays put.
TEST(EditFieldKeys, PictureWithAFixedHyphen) {
  // The ? in the text shows that the picture wins over whatever the caller passed at a fixed
  // position.
  const auto dated = [](std::string options, int start = 1) {
    return Field("ab?de", std::move(options), start, "", "", "  -  ");
  };
  // In the first case two Rights go from 1 to 2 and on to 4, where X replaces d and the cursor
  // advances to 5. Two Lefts go back to 4 and then to 2, where Y replaces b, giving "aY-Xe".
  // Backspace from 4 likewise skips the hyphen and deletes the b at 2.
  RunCases({
      {"the cursor jumps over the hyphen both ways", dated("pc"),
       std::vector{key::kRight, key::kRight} + Typed("X") + std::vector{key::kLeft, key::kLeft} +
           Typed("Y") + key::kEnter,
       "aY-Xe", kEnterKey},
      {"Del shifts only up to the hyphen",
       dated("c"),
       {key::kDel, key::kEnter},
       "b -de",
       kEnterKey},
      {"insert shifts only up to the hyphen", dated("c"), Typed("X") + key::kEnter, "Xa-de",
       kEnterKey},
      {"insert after the hyphen", dated("c", 4), Typed("X") + key::kEnter, "ab-Xd", kEnterKey},
      {"Backspace steps over the hyphen",
       dated("c", 4),
       {key::kBackspace, key::kEnter},
       "a -de",
       kEnterKey},
      {"typing over the hyphen is impossible", dated("pc", 2), Typed("XY") + key::kEnter, "aX-Ye",
       kEnterKey},
  });
}

// The first editable position is 2 here, and edge rules must use it instead of position 1.
// Otherwise Left would move onto the # or look for a free cell beyond it.
TEST(EditFieldKeys, LeadingFixedCharacterDoesNotMakeTheCursorWrap) {
  const auto field = [](std::string options, int start) {
    // The picture is shorter than the text; the positions it does not cover stay editable.
    return Field("#ab", std::move(options), start, "", "", "#");
  };
  // In the last case Left wraps from position 2 to 3, where z overwrites b.
  RunCases({
      {"Left at the first editable position leaves",
       field("", 2),
       {key::kLeft},
       "#ab",
       ExtendedKey(scan::kLeft)},
      {"Backspace there deletes nothing",
       field("c", 2),
       {key::kBackspace, key::kEnter},
       "#ab",
       kEnterKey},
      {"with c Left wraps to the end", field("pc", 2),
       std::vector{key::kLeft} + Typed("z") + key::kEnter, "#az", kEnterKey},
  });
}

// Option s draws the field and returns. The queued Enter is there to be left over: a count of one
// remaining key shows that the keyboard was not read.
TEST(EditField, ShowOnlyReadsNoKeyAndKeepsTheExitKey) {
  FieldRun run;
  run.ui.MenuExitKey = "previous";
  run.world.display.AddKey(key::kEnter);
  // The picture has eight characters for a text of five, so it must come back cut to five.
  textui::EditFieldArgs args = Field("ab?de", "s", 1, "", "", "  -  xyz");
  EXPECT_EQ(textui::EditField(run.ui, args), "ab-de");
  EXPECT_EQ(args.picture, "  -  ");
  EXPECT_EQ(run.ui.MenuExitKey, "previous");
  EXPECT_EQ(run.world.display.KeysLeft(), 1u);
  EXPECT_EQ(run.world.Now().Text(kRow, kColumn, kColumn + 4), "ab-de");
}

// EditField normalises its arguments in place, and callers can see the results.
TEST(EditField, WriteBacksOfWidthColoursAndMask) {
  FieldRun run;
  textui::EditFieldArgs args = Field("abcd", "s");
  args.width = 10;
  args.mask = "@N@L@U_@N";
  textui::EditField(run.ui, args);
  // A width of 10 is reduced to the text length of 4, and the empty colours are padded to four
  // blanks.
  EXPECT_EQ(args.width, 4);
  EXPECT_EQ(args.colours, "    ");
  // Each of @N, @L and @U is expanded at its first occurrence only, so the second @N remains as
  // two ordinary characters.
  EXPECT_EQ(args.mask, "1234567890abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_@N");
  EXPECT_EQ(args.text, "abcd");
}

TEST(EditField, WiderThanItsTextBlanksTheRestOfTheWidth) {
  FieldRun run;
  platform::machine::Console& console = run.world.pc.GetConsole();
  console.Locate(kRow, 1);
  // Filling the row with x makes cells that were never blanked, or blanked by mistake, stand out.
  console.Write(std::string(80, 'x'));
  textui::EditFieldArgs args = Field("abcd", "c");
  args.width = 10;
  // Right moves to position 2 and Del removes the b. The result keeps the text length of 4, not
  // the width of 10.
  EXPECT_EQ(run.Run(args, {key::kRight, key::kDel, key::kEnter}), "acd ");
  const auto shot = run.world.Now();
  // One cell more on each side: x, then "acd" with seven blanks for the ten field cells, then x
  // again.
  EXPECT_EQ(shot.Text(kRow, kColumn - 1, kColumn + 10), "xacd       x");
  for (int column = kColumn; column < kColumn + 10; ++column)
    EXPECT_EQ(shot.Attr(kRow, column), 0x3E);
}

// A colour character stands for its code minus that of '0', so ':' is 10. Blank or out-of-range
// characters select the default: in "Z0" the Z would be 42, so foreground 14 is used on background
// 0, and in "1P" the P falls back to background 3.
TEST(EditField, ColourCharacters) {
  struct Case {
    std::string colours;
    int attribute;
  };
  // Backgrounds 8..15 show as 0..7: "9:" is 9 on 10, stored as 9 on 2.
  const Case cases[] = {{"", 0x3E}, {"9:", 0x29}, {"Z0", 0x0E}, {"1P", 0x31}, {"  ", 0x3E}};
  for (const Case& c : cases) {
    SCOPED_TRACE("colours \"" + c.colours + "\"");
    FieldRun run;
    textui::EditFieldArgs args = Field("ab", "s");
    args.colours = c.colours;
    textui::EditField(run.ui, args);
    // The string is padded to four characters whether none or two were given.
    EXPECT_EQ(args.colours.size(), 4u);
    EXPECT_EQ(run.world.Now().Attr(kRow, kColumn), c.attribute);
  }
}

// The third and fourth colour characters set the highlight: '=' is 13 and '4' is 4, hence
// attribute 4Dh.
TEST(EditField, HighlightIsShownUntilTheFirstEdit) {
  FieldRun run;
  textui::EditFieldArgs args = Field("065", "y", 1, kEscKey, "@N");
  args.colours = "  =4";  // highlight 13 on 4
  EXPECT_EQ(run.Run(args, Typed("6") + key::kEnter), "6  ");
  // The display records the screen before it hands out each key, so seen[0] is the untouched field
  // and seen[1] the field after the 6.
  const auto& seen = run.world.display.beforeKey;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].Text(kRow, kColumn, kColumn + 2), "065");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[0].Attr(kRow, kColumn + i), 0x4D);
  EXPECT_EQ(seen[1].Text(kRow, kColumn, kColumn + 2), "6  ");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[1].Attr(kRow, kColumn + i), 0x3E);
  // The edit began at position 1 after clearing the text, so the cursor now stands on the second
  // cell.
  EXPECT_EQ(seen[1].cursorColumn, kColumn + 1);
  EXPECT_FALSE(run.world.Now().cursorVisible);
}

// Leaving before any edit must still remove the highlight, or the field would stay marked on the
// screen. The start position 2 puts the cursor on column 11, and the normal colours remain the
// console's current ones.
TEST(EditField, ExitWhileHighlightedRedrawsInNormalColoursWithTheCursorShown) {
  FieldRun run;
  textui::EditFieldArgs args = Field("065", "y", 2, kEscKey + kUp, "@N");
  EXPECT_EQ(run.Run(args, {key::kUp}), "065");
  const auto shot = run.world.Now();
  EXPECT_EQ(shot.Attr(kRow, kColumn), 0x3E);
  EXPECT_TRUE(shot.cursorVisible);
  EXPECT_EQ(shot.cursorRow, kRow);
  EXPECT_EQ(shot.cursorColumn, kColumn + 1);
  EXPECT_EQ(run.world.pc.GetConsole().Foreground(), 14);
  EXPECT_EQ(run.world.pc.GetConsole().Background(), 3);
}

TEST(EditField, RefusedKeyWhileHighlightedKeepsTheHighlightOnScreen) {
  FieldRun run;
  textui::EditFieldArgs args = Field("065", "y", 1, kEscKey, "@N");
  EXPECT_EQ(run.Run(args, Typed("x") + key::kEnter), "065");
  const auto& seen = run.world.display.beforeKey;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].Text(kRow, kColumn, kColumn + 2), "065");
  // 5Eh is the default highlight, 14 on 5. The refused x neither cleared the text nor switched to
  // the normal 3Eh.
  EXPECT_EQ(seen[1].Attr(kRow, kColumn), 0x5E);
}

// The cursor's first scan line shows the mode: 8 is a thin line for insert, 0 a full block for
// overwrite. Two presses of Ins go there and back without moving the cursor, and the last scan
// line is 8.
TEST(EditField, InsertAndOverwriteCursorShapes) {
  FieldRun run;
  textui::EditFieldArgs args = Field("abc", "c");
  run.Run(args, {key::kIns, key::kIns, key::kEnter});
  const auto& seen = run.world.display.beforeKey;
  ASSERT_EQ(seen.size(), 3u);
  const int expectedStart[] = {8, 0, 8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(seen[i].cursorVisible);
    EXPECT_EQ(seen[i].cursorStartLine, expectedStart[i]) << "before key " << i;
    EXPECT_EQ(seen[i].cursorColumn, kColumn);
  }
  EXPECT_EQ(run.world.pc.CursorStopLine(), 8);
}

// The text holds 20 characters but only 10 show. Typing past the visible edge scrolls instead of
// leaving, because the end of the text is not reached.
TEST(EditField, ScrollsSidewaysWhenTheTextIsWiderThanTheField) {
  FieldRun run;
  textui::EditFieldArgs args = Field(std::string(20, ' '), "");
  args.width = 10;
  const auto keys = Typed("abcdefghijkl") + std::vector{key::kHome, key::kEnd, key::kEnter};
  EXPECT_EQ(run.Run(args, keys), "abcdefghijkl        ");
  const auto& seen = run.world.display.beforeKey;
  // Twelve letters, Home, End and Enter make 15 keys, so seen[n] is the screen after n of them.
  ASSERT_EQ(seen.size(), 15u);
  struct Step {
    std::size_t beforeKey;
    std::string visible;
    int cursor;  // column inside the field, from 0
  };
  // After 9 letters the cursor is on the tenth cell and nothing has scrolled. The tenth letter
  // would push it outside, so the view moves by one column and b comes first; after 12 letters the
  // view has moved by three.
  const Step steps[] = {
      {9, "abcdefghi ", 9},   // before the 10th character: not yet scrolled
      {10, "bcdefghij ", 9},  // one column per character from then on
      {12, "defghijkl ", 9},  // before Home
      {13, "abcdefghij", 0},  // Home scrolls back to the start
      {14, "defghijkl ", 9},  // End shows the end again
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("before key " + std::to_string(step.beforeKey));
    EXPECT_EQ(seen[step.beforeKey].Text(kRow, kColumn, kColumn + 9), step.visible);
    EXPECT_EQ(seen[step.beforeKey].cursorColumn, kColumn + step.cursor);
  }
  EXPECT_EQ(run.world.Now().Text(kRow, kColumn + 10, kColumn + 10), " ");  // nothing beyond
}

// Right leaves when it would step out of the visible part. From position 1 in a width of 10, nine
// presses reach cell 10 and the tenth leaves. In the second case eight presses go from 12 to 20,
// the end of the text, and the ninth leaves.
TEST(EditField, WideTextRightLeavesAtTheVisibleEdgeButNotBeyondTheEnd) {
  RunCases({
      {"Right at the visible edge", WithWidth(Field(std::string(20, ' '), ""), 10),
       std::vector(10, key::kRight), std::string(20, ' '), ExtendedKey(scan::kRight)},
      {"Right at the end of a text wider than the field",
       WithWidth(Field(std::string(20, ' '), "p", 12), 10), std::vector(9, key::kRight),
       std::string(20, ' '), ExtendedKey(scan::kRight)},
  });
}

// The restored text has 12 characters and the field 5 cells, so the redraw must clip it; the x on
// either side would otherwise be overwritten. The value returned is the full text.
TEST(EditField, EscRestoresAndShowsTheInitialTextInsideTheField) {
  FieldRun run;
  platform::machine::Console& console = run.world.pc.GetConsole();
  console.Locate(kRow, 1);
  console.Write(std::string(80, 'x'));
  textui::EditFieldArgs args = Field("abcdefghijkl", "e");
  args.width = 5;
  EXPECT_EQ(run.Run(args, Typed("123") + key::kEsc), "abcdefghijkl");
  EXPECT_EQ(run.world.Now().Text(kRow, kColumn - 1, kColumn + 5), "xabcdex");
  EXPECT_EQ(run.ui.MenuExitKey, kEscKey);
}

// With r the field is blanked on return in the colours that were on the screen before it was
// drawn, not in the console's colours or the field's own.
TEST(EditField, EraseOnReturnUsesTheColoursFoundAtTheField) {
  FieldRun run;
  platform::machine::Console& console = run.world.pc.GetConsole();
  // The cells are written in 15 on 1 and the console is then set to 7 on 0, so the two possible
  // sources of the colour can be told apart.
  console.SetColour(15, 1);
  console.Locate(kRow, kColumn);
  console.Write("????????????");
  console.SetColour(7, 0);
  textui::EditFieldArgs args = Field("abc", "r");
  args.width = 6;
  EXPECT_EQ(run.Run(args, Typed("x") + key::kEnter), "xab");
  const auto shot = run.world.Now();
  // All six cells of the width are blanked although the text has three characters; the seventh
  // still shows its question mark.
  EXPECT_EQ(shot.Text(kRow, kColumn, kColumn + 6), "      ?");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(shot.Attr(kRow, kColumn + i), 0x1F);
  // The colours found at the field also stay behind as the console's current ones.
  EXPECT_EQ(console.Foreground(), 15);
  EXPECT_EQ(console.Background(), 1);
  EXPECT_FALSE(shot.cursorVisible);
}

// The last column is column + width - 1 and may be at most 80: 75 + 7 - 1 = 81 is fatal, 74 + 7 -
// 1 = 80 is not. The width given by the caller counts, not the text length, so a short text cannot
// excuse a wide field and a long one that scrolls does no harm.
TEST(EditField, BadSizesAndFieldsOffTheRowAreFatal) {
  struct Case {
    const char* name;
    int row, column, width;
    std::string text;
    bool fatal;
  };
  const Case cases[] = {
      {"empty text", kRow, kColumn, 1, "", true},
      {"zero width", kRow, kColumn, 0, "abc", true},
      {"past column 80", kRow, 75, 7, "abcdefg", true},
      // The blanks after a short text belong to the field as well.
      {"blanks past column 80", kRow, 75, 7, "ab", true},
      {"ending at column 80", 25, 74, 7, "abcdefg", false},
      {"a text longer than the field ending at column 80", kRow, 75, 6, std::string(30, 'x'),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldRun run;
    const auto before = run.world.Now();
    // Option s makes the accepted cases return without a key; no script is queued here.
    textui::EditFieldArgs args = Field(c.text, "s");
    args.row = c.row;
    args.column = c.column;
    args.width = c.width;
    if (c.fatal) {
      EXPECT_THROW(textui::EditField(run.ui, args), platform::machine::FatalError);
      // The sizes must be checked before anything is drawn, so a rejected field leaves the screen
      // as it was.
      EXPECT_EQ(run.world.Now().rows, before.rows);
    } else {
      EXPECT_NO_THROW(textui::EditField(run.ui, args));
      // From the field's column to the end of the row there are 81 - column cells, so of the 30
      // characters starting at column 75 six are expected.
      EXPECT_EQ(run.world.Now().rows[c.row - 1].substr(c.column - 1),
                c.text.substr(0, 81 - c.column));
    }
  }
}

}  // namespace
