// Keys as the terminal sends them, turned into the bytes the BIOS stores.
#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "platform/display/terminal/CursesKeyboard.h"
#include "platform/display/terminal/InputDecoder.h"
#include "platform/display/terminal/KeySequences.h"
#include "platform/display/terminal/LinuxConsoleKeys.h"
#include "platform/display/terminal/TypedKeys.h"

namespace platform::display::terminal {
namespace {

// Checks how terminal input becomes BIOS keys, each a character byte with a scan code, first one
// lookup at a time and then through the decoder that joins them. Case tables drive the lookups for
// escape sequences, typed characters, Alt combinations, curses codes and the Ctrl forms applied on
// a console. The decoder tests feed characters or recognised keys in order and then end the burst,
// which settles whatever is still undecided. They also check that the terminal's answers to
// queries are kept apart from the keys.
struct SequenceCase {
  const char* name;
  std::string_view bytes;
  // Cursor, editing and function keys have no character of their own: the first byte is 0x00, or
  // 0xE0 for the enhanced keyboard's Ctrl+Up and Ctrl+Down, and the scan code alone tells them
  // apart.
  keys::BiosKey expected;
};

// Every key the editor and the toolkit read, in the forms of xterm, tmux,
// screen, rxvt and the Linux console.
const SequenceCase kSequenceCases[] = {
    {"Up", "\x1b[A", {0x00, 0x48}},
    {"Up, application mode", "\x1bOA", {0x00, 0x48}},
    {"Down", "\x1b[B", {0x00, 0x50}},
    {"Right", "\x1bOC", {0x00, 0x4D}},
    {"Left", "\x1b[D", {0x00, 0x4B}},
    {"Home, xterm", "\x1b[H", {0x00, 0x47}},
    {"Home, VT220", "\x1b[1~", {0x00, 0x47}},
    {"Home, rxvt", "\x1b[7~", {0x00, 0x47}},
    {"End, xterm", "\x1bOF", {0x00, 0x4F}},
    {"End, VT220", "\x1b[4~", {0x00, 0x4F}},
    {"PgUp", "\x1b[5~", {0x00, 0x49}},
    {"PgDn", "\x1b[6~", {0x00, 0x51}},
    {"Ins", "\x1b[2~", {0x00, 0x52}},
    {"Del", "\x1b[3~", {0x00, 0x53}},
    {"F1, xterm", "\x1bOP", {0x00, 59}},
    {"F1, Linux console", "\x1b[[A", {0x00, 59}},
    {"F1, VT220", "\x1b[11~", {0x00, 59}},
    {"F3, xterm", "\x1bOR", {0x00, 61}},
    {"F3, Linux console", "\x1b[[C", {0x00, 61}},
    {"F5, Linux console", "\x1b[[E", {0x00, 63}},
    {"F9", "\x1b[20~", {0x00, 67}},
    {"F10", "\x1b[21~", {0x00, 68}},
    {"Ctrl+Left", "\x1b[1;5D", {0x00, 115}},
    {"Ctrl+Right", "\x1b[1;5C", {0x00, 116}},
    {"Ctrl+End", "\x1b[1;5F", {0x00, 117}},
    {"Ctrl+PgDn", "\x1b[6;5~", {0x00, 118}},
    {"Ctrl+Home", "\x1b[1;5H", {0x00, 119}},
    {"Ctrl+PgUp", "\x1b[5;5~", {0x00, 132}},
    {"Ctrl+Up, enhanced keyboard", "\x1b[1;5A", {0xE0, 141}},
    {"Ctrl+Down, enhanced keyboard", "\x1b[1;5B", {0xE0, 145}},
    {"Ctrl+Up, rxvt", "\x1bOa", {0xE0, 141}},
    {"Ctrl+Right, rxvt", "\x1bOc", {0x00, 116}},
    {"Ctrl+PgUp, rxvt", "\x1b[5^", {0x00, 132}},
    {"Shift+Up is Up", "\x1b[1;2A", {0x00, 0x48}},
    {"Shift+Tab", "\x1b[Z", {0x00, 0x0F}},
    {"keypad Enter", "\x1bOM", {0x0D, 0x1C}},
    {"Ctrl+Enter, modifyOtherKeys", "\x1b[27;5;13~", {0x0A, 0x1C}},
    {"Ctrl+Enter, CSI u", "\x1b[13;5u", {0x0A, 0x1C}},
};

TEST(KeySequences, EachSequenceGivesItsBiosKey) {
  for (const SequenceCase& c : kSequenceCases) {
    SCOPED_TRACE(c.name);
    std::optional<keys::BiosKey> key = KeyForSequence(c.bytes);
    // Stops the whole test at the first sequence without a key, because the lines below
    // dereference the result; later cases then go unchecked.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->character, c.expected.character);
    EXPECT_EQ(key->scan, c.expected.scan);
  }
  // Well formed but not in the table: the lookup must give nothing rather than the key of a
  // similar sequence.
  EXPECT_FALSE(KeyForSequence("\x1b[99~").has_value());
  EXPECT_FALSE(KeyForSequence("\x1b[1;5").has_value());  // an incomplete sequence is no key
}

// A sequence listed twice would be taught once and could mean two keys; one
// that is the prefix of another would stop ncurses from ever seeing the longer.
TEST(KeySequences, SequencesAreDistinctEscapesAndNoneIsAPrefixOfAnother) {
  std::set<std::string_view> seen;
  for (const KeySequence& entry : kKeySequences) {
    // The trace leaves out the leading Esc so that a failure message prints as text and does not
    // act on the terminal showing it.
    SCOPED_TRACE(std::string(entry.bytes.substr(1)));
    // Two bytes would be Esc and one character, which is how Alt with a key arrives, so a sequence
    // needs at least one byte more.
    EXPECT_GE(entry.bytes.size(), 3u);
    EXPECT_EQ(entry.bytes[0], '\x1b');
    // insert reports false in its second member when the bytes are already in the set, which is
    // how a duplicate shows.
    EXPECT_TRUE(seen.insert(entry.bytes).second);
    for (const KeySequence& other : kKeySequences) {
      // Skips the entry by address, not by content: each string starts with itself, but an equal
      // string elsewhere in the table must still fail.
      if (&other == &entry) continue;
      // Both loops run over the full table, so each pair is tried in both directions. An entry ESC
      // [ [ would fail here against ESC [ [ A, the console's F1.
      EXPECT_FALSE(other.bytes.starts_with(entry.bytes)) << std::string(other.bytes.substr(1));
    }
  }
}

struct CharacterCase {
  const char* name;
  char32_t typed;
  // Empty where the character must give no key at all, as for the euro sign.
  std::optional<keys::BiosKey> expected;
};

const CharacterCase kCharacterCases[] = {
    {"a", U'a', keys::BiosKey{0x61, 0x1E}},
    {"A", U'A', keys::BiosKey{0x41, 0x1E}},
    {"1", U'1', keys::BiosKey{0x31, 0x02}},
    {"0", U'0', keys::BiosKey{0x30, 0x0B}},
    {"space", U' ', keys::BiosKey{0x20, 0x39}},
    {"Enter (CR)", U'\r', keys::BiosKey{0x0D, 0x1C}},
    {"Ctrl+Enter (LF)", U'\n', keys::BiosKey{0x0A, 0x1C}},
    {"Backspace as DEL", 0x7F, keys::BiosKey{0x08, 0x0E}},
    {"Backspace as ^H", 0x08, keys::BiosKey{0x08, 0x0E}},
    {"Tab", U'\t', keys::BiosKey{0x09, 0x0F}},
    {"Esc", 0x1B, keys::BiosKey{0x1B, 0x01}},
    {"Ctrl+C", 0x03, keys::BiosKey{0x03, 0x2E}},
    {"Ctrl+V", 0x16, keys::BiosKey{0x16, 0x2F}},
    {"Ctrl+S", 0x13, keys::BiosKey{0x13, 0x1F}},
    {"Ctrl+Q", 0x11, keys::BiosKey{0x11, 0x10}},
    {"Ctrl+Z", 0x1A, keys::BiosKey{0x1A, 0x2C}},
    {"Ctrl+U", 0x15, keys::BiosKey{0x15, 0x16}},
    {"Ctrl+@", 0x00, keys::BiosKey{0x00, 0x03}},
    {"Ctrl+]", 0x1D, keys::BiosKey{0x1D, 0x1B}},
    {"a with acute: its CP852 byte", U'á', keys::BiosKey{0xA0, 0x00}},
    {"c with caron", U'č', keys::BiosKey{0x9F, 0x00}},
    {"section sign: the printable byte", U'§', keys::BiosKey{0xF5, 0x00}},
    {"euro sign: not in CP852", U'€', std::nullopt},
    {"a smiley is a glyph, not a typed Ctrl+A", U'☺', std::nullopt},
    {"the house is a glyph, not Backspace", U'⌂', std::nullopt},
};

TEST(TypedKeys, CharactersArriveAsTheBiosStoresThem) {
  for (const CharacterCase& c : kCharacterCases) {
    SCOPED_TRACE(c.name);
    std::optional<keys::BiosKey> key = KeyForCharacter(c.typed);
    // Compares presence first, so that a key where none is expected fails just as a missing one
    // does.
    ASSERT_EQ(key.has_value(), c.expected.has_value());
    // Past the check above, no key here means none was expected, so there is nothing to compare.
    if (!key) continue;
    EXPECT_EQ(key->character, c.expected->character);
    EXPECT_EQ(key->scan, c.expected->scan);
  }
}

// Alt keys have character 0. Letters keep their key's scan code in either case, while digits move
// to a range of their own: 1 goes from 0x02 to 0x78 and 0 from 0x0B to 0x81, both 0x76 higher.
TEST(TypedKeys, AltWithLettersAndDigitsGivesTheBiosAltKeys) {
  EXPECT_EQ(AltKeyFor(U'x'), (keys::BiosKey{0x00, 0x2D}));
  EXPECT_EQ(AltKeyFor(U'X'), (keys::BiosKey{0x00, 0x2D}));
  EXPECT_EQ(AltKeyFor(U'1'), (keys::BiosKey{0x00, 0x78}));
  EXPECT_EQ(AltKeyFor(U'0'), (keys::BiosKey{0x00, 0x81}));
  EXPECT_FALSE(AltKeyFor(0x1B).has_value());  // Esc, Esc stays two Escs
  // Esc followed by [ opens a control sequence, so it must not be taken for an Alt key; the
  // decoder gives two separate keys when nothing follows.
  EXPECT_FALSE(AltKeyFor(U'[').has_value());
}

TEST(CursesCodes, TerminfoKeysGiveTheirBiosKeys) {
  struct Case {
    int code;
    keys::BiosKey expected;
  };
  // Function keys are written in decimal, as in the sequence table: F1 is 59 and F10 is 68.
  // Shift+Left gives the same key as Left.
  const Case cases[] = {
      {KEY_UP, {0x00, 0x48}},
      {KEY_DOWN, {0x00, 0x50}},
      {KEY_LEFT, {0x00, 0x4B}},
      {KEY_RIGHT, {0x00, 0x4D}},
      {KEY_HOME, {0x00, 0x47}},
      {KEY_END, {0x00, 0x4F}},
      {KEY_PPAGE, {0x00, 0x49}},
      {KEY_NPAGE, {0x00, 0x51}},
      {KEY_IC, {0x00, 0x52}},
      {KEY_DC, {0x00, 0x53}},
      {KEY_F(1), {0x00, 59}},
      {KEY_F(3), {0x00, 61}},
      {KEY_F(9), {0x00, 67}},
      {KEY_F(10), {0x00, 68}},
      {KEY_BACKSPACE, {0x08, 0x0E}},
      {KEY_ENTER, {0x0D, 0x1C}},
      {KEY_SLEFT, {0x00, 0x4B}},
      // The Linux console's terminfo entry names Ctrl+Z its suspend key.
      {KEY_SUSPEND, {0x1A, 0x2C}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // An empty result compares unequal to any key, so a missing code fails here without a separate
    // check and the loop goes on.
    EXPECT_EQ(KeyForCursesCode(c.code), c.expected);
  }
  // ncurses reports the mouse through a key code too; it must not reach the editor as a keystroke.
  EXPECT_FALSE(KeyForCursesCode(KEY_MOUSE).has_value());
}

}  // namespace
}  // namespace platform::display::terminal

namespace platform::display::terminal {
namespace {

// A Linux virtual console sends the plain key's bytes for Ctrl+Left and the
// rest; the keyboard applies the Ctrl it reads from the console itself.
TEST(ConsoleCtrlKeys, CtrlHeldTurnsTheCursorAndEditingKeysIntoTheirCtrlForms) {
  struct Case {
    const char* name;
    keys::BiosKey plain;
    keys::BiosKey withCtrl;
  };
  // Scan codes are decimal here: Left is 75, the 0x4B of the tables above. A row with the same key
  // twice states that Ctrl changes nothing.
  const Case cases[] = {
      {"Left", {0x00, 75}, {0x00, 115}},
      {"Right", {0x00, 77}, {0x00, 116}},
      {"Up", {0x00, 72}, {0xE0, 141}},
      {"Down", {0x00, 80}, {0xE0, 145}},
      {"Home", {0x00, 71}, {0x00, 119}},
      {"End", {0x00, 79}, {0x00, 117}},
      {"PgUp", {0x00, 73}, {0x00, 132}},
      {"PgDn", {0x00, 81}, {0x00, 118}},
      {"Ins", {0x00, 82}, {0x00, 0x92}},
      {"Del", {0x00, 83}, {0x00, 0x93}},
      {"Enter", {0x0D, 0x1C}, {0x0A, 0x1C}},
      // Keys without a Ctrl form, or already in it, stay as they are.
      {"F1", {0x00, 59}, {0x00, 59}},
      {"a", {0x61, 0x1E}, {0x61, 0x1E}},
      {"Ctrl+C", {0x03, 0x2E}, {0x03, 0x2E}},
      {"Ctrl+Left", {0x00, 115}, {0x00, 115}},
      {"Esc", {0x1B, 0x01}, {0x1B, 0x01}},
      {"Backspace", {0x08, 0x0E}, {0x08, 0x0E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithCtrlHeld(c.plain), c.withCtrl);
    // The two functions must agree: a key has a Ctrl form exactly when applying Ctrl changes it.
    // Left, 75 to 115, has one; Ctrl+Left, already 115, has none, so Ctrl is not applied twice.
    EXPECT_EQ(HasCtrlForm(c.plain), c.plain != c.withCtrl);
  }
}

// Any one of the three Ctrl bits is enough, and the Shift and Alt bits together must not be
// mistaken for one.
TEST(ConsoleCtrlKeys, CtrlIsReadFromEitherCtrlKeyOfTheShiftState) {
  EXPECT_FALSE(ShiftStateHasCtrl(0x00));
  EXPECT_FALSE(ShiftStateHasCtrl(0x01 | 0x08));  // Shift, Alt
  EXPECT_TRUE(ShiftStateHasCtrl(0x04));          // Ctrl
  EXPECT_TRUE(ShiftStateHasCtrl(0x40));          // left Ctrl
  EXPECT_TRUE(ShiftStateHasCtrl(0x80));          // right Ctrl
  int fds[2];
  // The descriptors are unset if this fails, so the test must end before using them.
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(ConsoleCtrlHeld(fds[0]));  // no console: no Ctrl to read
  // Reached even when the check above fails, since EXPECT does not return; the descriptors do not
  // leak into later tests.
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace platform::display::terminal

namespace platform::display::terminal {
namespace {

// What ncurses hands over in one burst: characters, or a key it recognised.
struct Piece {
  // Read only when key is empty; pieces that carry a key leave it at 0.
  char32_t character = 0;
  std::optional<keys::BiosKey> key;
};

// Each call starts with a fresh decoder, so no half-read sequence carries over from one case to
// the next.
std::vector<keys::BiosKey> Decode(const std::vector<Piece>& burst) {
  InputDecoder decoder;
  std::vector<keys::BiosKey> keys;
  for (const Piece& piece : burst) {
    if (piece.key) {
      decoder.Key(*piece.key, keys);
    } else {
      decoder.Character(piece.character, keys);
    }
  }
  // Must come after the last piece: a trailing Esc may still begin a sequence and gives its key
  // only when the burst ends.
  decoder.EndOfBurst(keys);
  return keys;
}

// The literals passed here end at their first NUL, so Ctrl+@ cannot be fed this way. A hex escape
// also swallows hex digits behind it: Esc followed by a letter from a to f needs a split literal.
std::vector<Piece> Text(std::u32string_view text) {
  std::vector<Piece> pieces;
  for (char32_t c : text) pieces.push_back({c, std::nullopt});
  return pieces;
}

TEST(InputDecoder, EscAltAndSequencesNoTableKnows) {
  constexpr keys::BiosKey kEsc{0x1B, 0x01};
  constexpr keys::BiosKey kUp{0x00, 0x48};
  struct Case {
    const char* name;
    std::vector<Piece> burst;
    std::vector<keys::BiosKey> expected;
  };
  // An empty expected list means the sequence is swallowed whole. In ESC [ 1 ; 6 C a, the C ends
  // the unknown sequence and only the a becomes a key. Where Alt has no key for the character, as
  // with the minus sign, Esc and the character come out as two keys in that order.
  const Case cases[] = {
      {"a lone Esc", Text(U"\x1b"), {kEsc}},
      {"Esc, Esc", Text(U"\x1b\x1b"), {kEsc, kEsc}},
      {"typed text", Text(U"a\r"), {{0x61, 0x1E}, {0x0D, 0x1C}}},
      {"Alt+x", Text(U"\x1bx"), {{0x00, 0x2D}}},
      {"Esc before a character Alt does not take", Text(U"\x1b-"), {kEsc, {0x2D, 0x0C}}},
      {"Esc before a recognised key", {{0x1B, std::nullopt}, {0, kUp}}, {kEsc, kUp}},
      // Modified keys no terminfo entry names (Ctrl+Shift+Right, Alt+Up,
      // Ctrl+F1) and other reports: dropped whole, not Esc and garbage.
      {"Ctrl+Shift+Right", Text(U"\x1b[1;6C"), {}},
      {"Alt+Up", Text(U"\x1b[1;3A"), {}},
      {"Ctrl+F1", Text(U"\x1b[1;5P"), {}},
      {"bracketed paste start, then text", Text(U"\x1b[200~ab"), {{0x61, 0x1E}, {0x62, 0x30}}},
      {"an unknown SS3 key", Text(U"\x1bOj"), {}},
      {"an SS3 key with a modifier", Text(U"\x1bO5P"), {}},
      {"unknown, then a key", Text(U"\x1b[1;6Ca"), {{0x61, 0x1E}}},
      // The start of a sequence with nothing behind it is Alt with its character.
      {"Alt+O", Text(U"\x1bO"), {{0x00, 0x18}}},
      {"Alt+[", Text(U"\x1b["), {kEsc, {0x5B, 0x1A}}},
      // A sequence broken by a control character: the character still counts.
      {"broken by Enter", Text(U"\x1b[1;\r"), {{0x0D, 0x1C}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c.burst), c.expected);
  }
}

// The terminal's answers to the capability queries, whole or in pieces of
// any size, among typed keys: never a key, and read as the answers they are.
// Between the pieces the keyboard awaits answers (Hold::kAnswers).
TEST(InputDecoder, AnswersAreNeverKeysWholeOrInPieces) {
  constexpr keys::BiosKey kA{0x61, 0x1E};
  constexpr keys::BiosKey kEsc{0x1B, 0x01};
  struct Case {
    const char* name;
    std::u32string_view bytes;
    graphics::TerminalAnswers expected;
  };
  // Size reports give height before width: 4;800;1000 is an area 1000 wide and 800 high. A 4 among
  // the device attributes announces sixel. In the replies ending in S, the first number names the
  // item and the second the outcome, so 2;3;0 brings no limit and item 1, the colour registers, is
  // ignored.
  const Case cases[] = {
      {"kitty", U"\x1b_Gi=31;OK\x1b\\", {.kittyGraphics = true}},
      {"kitty, ended by BEL", U"\x1b_Gi=31;OK\x07", {.kittyGraphics = true}},
      {"kitty error", U"\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\", {}},
      {"DA1 with sixel", U"\x1b[?63;1;4;22c", {.deviceAttributes = true, .sixel = true}},
      {"DA1 without", U"\x1b[?1;2c", {.deviceAttributes = true}},
      {"text area", U"\x1b[4;800;1000t", {.areaWidth = 1000, .areaHeight = 800}},
      {"cell", U"\x1b[6;20;10t", {.cellWidth = 10, .cellHeight = 20}},
      {"sixel limit", U"\x1b[?2;0;1000;1000S", {.sixelMaxWidth = 1000, .sixelMaxHeight = 1000}},
      {"sixel limit refused", U"\x1b[?2;3;0S", {}},
      {"colour registers", U"\x1b[?1;0;256S", {}},
      // Numbers beyond any display leave the field unknown.
      {"absurd cell", U"\x1b[6;16;2147483647t", {}},
      {"cell of digits without end", U"\x1b[6;16;99999999999999999999999t", {}},
      {"all together",
       U"\x1b_Gi=31;OK\x1b\\\x1b[4;400;720t\x1b[6;16;9t\x1b[?2;0;4096;4096S\x1b[?62;4c",
       {.kittyGraphics = true,
        .deviceAttributes = true,
        .sixel = true,
        .areaWidth = 720,
        .areaHeight = 400,
        .cellWidth = 9,
        .cellHeight = 16,
        .sixelMaxWidth = 4096,
        .sixelMaxHeight = 4096}},
  };
  for (const Case& c : cases) {
    // One character at a time cuts an answer at every possible place. Pieces of five split the
    // cell report ESC [ 6 ; 2 0 ; 1 0 t inside the number 20, so digits must be carried over
    // between bursts.
    for (std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      InputDecoder decoder;
      std::vector<keys::BiosKey> keys;
      decoder.Character(U'a', keys);
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        // substr shortens the last piece to what is left, so the length need not be a multiple of
        // the piece size.
        for (char32_t ch : c.bytes.substr(at, piece)) decoder.Character(ch, keys);
        // Without the hold, the end of a burst would settle a cut answer as keys, starting with an
        // Esc nobody typed.
        decoder.EndOfBurst(keys, InputDecoder::Hold::kAnswers);
      }
      // Shows that the decoder has left the answer: an a still counted as part of it would be
      // missing from the keys.
      decoder.Character(U'a', keys);
      decoder.Character(0x1B, keys);
      // Ends the burst without a hold, so the Esc just fed must come out as a key even after
      // answers have been read.
      decoder.EndOfBurst(keys);
      EXPECT_EQ(keys, (std::vector<keys::BiosKey>{kA, kA, kEsc}));
      // Answers add up within one decoder: the last case gathers its fields from five separate
      // reports.
      EXPECT_EQ(decoder.Answers(), c.expected);
      EXPECT_FALSE(decoder.Holding());
    }
  }
}

TEST(InputDecoder, AHeldStartSettlesAsKeysOnceAnswersAreNoLongerAwaited) {
  constexpr keys::BiosKey kEsc{0x1B, 0x01};
  InputDecoder decoder;
  std::vector<keys::BiosKey> keys;
  decoder.Character(0x1B, keys);
  decoder.EndOfBurst(keys, InputDecoder::Hold::kAnswers);
  EXPECT_TRUE(keys.empty());
  // The Esc is neither lost nor delivered yet; Holding is what tells the caller that something is
  // still pending.
  EXPECT_TRUE(decoder.Holding());
  // The same decoder, with no new input: ending the burst without the hold is enough to release
  // the Esc.
  decoder.EndOfBurst(keys);
  EXPECT_EQ(keys, std::vector<keys::BiosKey>{kEsc});
  // An answer longer than any real one is dropped to its end, and what
  // follows is typed again.
  keys.clear();
  decoder.Character(0x1B, keys);
  decoder.Character(U'_', keys);
  // The length goes far past any real answer, yet the decoder must neither turn the excess into
  // keys nor stop looking for the end.
  for (int i = 0; i < 100000; ++i) decoder.Character(U'G', keys);
  // This Esc belongs to the terminator, Esc and backslash; both must be swallowed with the answer,
  // which leaves the a as the only key.
  decoder.Character(0x1B, keys);
  decoder.Character(U'\\', keys);
  decoder.Character(U'a', keys);
  decoder.EndOfBurst(keys);
  EXPECT_EQ(keys, (std::vector<keys::BiosKey>{{0x61, 0x1E}}));
  // The overlong answer is discarded, not counted, and the lone Esc before it was no answer
  // either.
  EXPECT_EQ(decoder.AnswerCount(), 0);
}

}  // namespace
}  // namespace platform::display::terminal
