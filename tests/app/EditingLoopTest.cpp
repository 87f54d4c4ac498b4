// The editing loop: drawing keys, cursor and code moves, F9, and the moments
// at which the glyph under edit reaches the font file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "tests/app/EditorSessionFixture.h"
#include "tests/app/MenuBarRow.h"

namespace editor_test {
namespace {

using platform::keys::BiosKey;

// The code as the panel shows it, right-aligned in three columns.
std::string Code3(int code) {
  std::string digits = std::to_string(code);
  return std::string(3 - digits.size(), ' ') + digits;
}

TEST(EditingLoop, DrawingKeysAndCursorWraps) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    GlyphRows grid;  // the grid afterwards, starting from an empty glyph
    int row, col;    // the cursor afterwards
    int modified;    // GlyphModified afterwards
  } cases[] = {
      {"Up in row 0 goes to row 15", {key::kUp}, {}, 15, 0, 0},
      {"Left in column 0 goes to column 7", {key::kLeft}, {}, 0, 7, 0},
      {"Right in column 7 goes to column 0", {key::kEnd, key::kRight}, {}, 0, 0, 0},
      {"PgDn, Down wraps to row 0", {key::kPgDn, key::kDown}, {}, 0, 0, 0},
      {"Home and PgUp", {key::kRight, key::kDown, key::kHome, key::kPgUp}, {}, 0, 0, 0},
      {"Enter in column 7 inverts and wraps", {key::kEnd, key::kEnter}, OnePixel(0, 7), 0, 0, -1},
      {"Space inverts in place", {key::kSpace}, OnePixel(0, 0), 0, 0, -1},
      {"Space twice restores but marks", {key::kSpace, key::kSpace}, {}, 0, 0, -1},
      {"1 sets and moves right", {key::Char('1')}, OnePixel(0, 0), 0, 1, -1},
      {"1 on a set cell keeps it", {key::kSpace, key::Char('1')}, OnePixel(0, 0), 0, 1, -1},
      {"0 clears and moves right", {key::kSpace, key::Char('0')}, {}, 0, 1, -1},
      {"Backspace in row 15 inverts and wraps",
       {key::kPgDn, key::kBackspace},
       OnePixel(15, 0),
       0,
       0,
       -1},
      {"keys in no table do nothing", {key::Char('x'), key::kIns, key::kF3}, {}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s;
    for (const auto& k : c.keys) s.w.display.AddKey(k);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.BoxGlyph(0), c.grid);
    EXPECT_EQ(s.ed.CursorRow, c.row);
    EXPECT_EQ(s.ed.CursorCol, c.col);
    const bool set = (c.grid[c.row] & (0x80 >> c.col)) != 0;
    EXPECT_EQ(s.GridAttr(c.row, c.col), set ? kCursorSetAttr : kCursorClearAttr);
    EXPECT_EQ(s.ed.GlyphModified, c.modified);
    EXPECT_EQ(s.File(), EmptyFont());  // nothing is written while the glyph stays
  }
}

TEST(EditingLoop, CodeMovesWrapOrStopWithATone) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    int code;
    int refusals;
  } cases[] = {
      {"Ctrl+Left at code 0", {key::kCtrlLeft}, 0, 1},
      {"Ctrl+Right at code 255",
       {key::kF9, kIdle, key::kLeft, key::kEnter, key::kCtrlRight},
       255,
       1},
      {"Ctrl+Right, Ctrl+Left", {key::kCtrlRight, key::kCtrlRight, key::kCtrlLeft}, 1, 0},
      {"Ctrl+Up at code 10", {key::kF9, kIdle, key::Char(10), key::kEnter, key::kCtrlUp}, 202, 0},
      {"Ctrl+Down at code 250",
       {key::kF9, kIdle, key::Char(250), key::kEnter, key::kCtrlDown},
       58,
       0},
      {"Ctrl+Up at code 0", {key::kCtrlUp}, 192, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s;
    for (const auto& k : c.keys) s.w.display.AddKey(k);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.ed.CurrentCode, c.code);
    EXPECT_EQ(s.ed.GridCode, c.code);
    EXPECT_EQ(s.TonesOf(5000), c.refusals);
    EXPECT_EQ(s.Text(12, 72, 74), Code3(c.code));
    EXPECT_EQ(s.StripAttr(c.code), c.code == 0 || c.code == 255 ? 0x33 : kStripHighlightAttr);
  }
}

TEST(EditingLoop, KeyHandedBackByTheHelpIgnoresAnOldScanCode) {
  // Ctrl+Up typed together with F1 is dropped; its scan code is still the
  // newest when the help hands back its empty key, and must not move the code.
  EditorSession s;
  s.w.display.AddBurst({key::kF1, key::kCtrlUp});
  s.Keys({key::kEsc});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ed.ScanCode, 141);
  EXPECT_EQ(s.ed.CurrentCode, 0);
  EXPECT_EQ(s.w.pc.VisiblePage(), 1);
}

TEST(EditingLoop, LeavingAModifiedGlyphWritesIt) {
  std::string font = EmptyFont();
  font[16 * 1 + 5] = '\x18';
  EditorSession s(font);
  // Cursor keeps its place across codes: the change at (0,0) of code 0,
  // then (0,1) of code 1 via Ctrl+Down/Ctrl+Up round trips.
  s.Keys({key::kSpace, key::kCtrlRight, key::kRight, key::kSpace, key::kCtrlUp, key::kCtrlDown,
          key::kCtrlLeft});
  EXPECT_FALSE(s.Run());
  std::string expected = font;
  expected[0] = '\x80';
  expected[16 * 1] = '\x40';
  EXPECT_EQ(s.File(), expected);
  EXPECT_EQ(s.ed.CurrentCode, 0);
  EXPECT_EQ(s.BoxGlyph(0), OnePixel(0, 0));  // shown again from the file
  EXPECT_EQ(s.BoxGlyph(1), GlyphAt(expected, 1));
  EXPECT_EQ(s.ed.GlyphModified, 0);
  EXPECT_EQ(s.ed.CursorCol, 1);
}

// The flags of the state record are -1 and 0, and only 0 is false: a stray
// 1 reads as true wherever a flag is read. Each case plants its value while
// the editor waits for the key after a first one, then gives that key.
TEST(EditingLoop, AStrayOneInAFlagCountsAsTrue) {
  struct Case {
    const char* what;
    void (*plant)(app::EditorState&);
    BiosKey key;       // the key given with the planted value
    GlyphRows stored;  // glyph 0 in the file afterwards
  } cases[] = {
      {"GlyphModified 1: leaving the glyph stores it",
       [](app::EditorState& ed) {
         ed.grid[0][0] = 1;
         ed.GlyphModified = 1;
       },
       key::kCtrlRight, OnePixel(0, 0)},
      {"KeyPending 1: the planted key is dispatched before the typed one",
       [](app::EditorState& ed) {
         ed.CurrentKey = platform::keys::ExtendedKey(platform::keys::scan::kCtrlRight);
         ed.KeyPending = 1;
       },
       kIdle,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s;
    s.Keys({key::kRight});
    bool planted = false;
    s.w.display.SetKeySource([&](BiosKey& next) {
      if (planted) return false;
      planted = true;
      c.plant(s.ed);
      next = c.key;
      return true;
    });
    EXPECT_FALSE(s.Run());
    EXPECT_TRUE(planted);
    EXPECT_EQ(s.ed.CurrentCode, 1);
    EXPECT_EQ(s.FileGlyph(0), c.stored);
  }
}

TEST(EditingLoop, EscWritesBeforeTheQuestion) {
  struct Case {
    const char* what;
    std::vector<BiosKey> answer;
    bool quits;
  } cases[] = {
      {"Enter answers Ne", {key::kEnter}, false},
      {"Esc answers Ne", {key::kEsc}, false},
      {"a answers Ano", {key::Char('a')}, true},
      {"Right, Enter answers Ano", {key::kRight, key::kEnter}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditorSession s;
    s.Keys({key::kSpace, key::kEsc});
    for (const auto& k : c.answer) s.w.display.AddKey(k);
    EXPECT_EQ(s.Run(), c.quits);
    EXPECT_EQ(s.FileGlyph(0), OnePixel(0, 0));
    EXPECT_EQ(s.ed.GlyphModified, -1);  // the store before the question leaves the mark
    if (!c.quits) {
      // Row 1 holds the six menu items and no label until the menu repaints it.
      const std::string bar = app_test::MenuBarRow("");
      EXPECT_EQ(s.w.Text(1, 1), bar);
      EXPECT_EQ(s.w.Attr(1, 1, 1), 0x07);
      EXPECT_EQ(s.w.Attr(1, 1, 7), 0x70);
    }
  }
}

TEST(EditingLoop, QuestionStandsOnRowOne) {
  EditorSession s;
  s.Keys({key::kEsc});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(1, 1, 23), std::string("Chceš opravdu skončit ?"_cp));
  EXPECT_EQ(s.Text(1, 28, 30), "Ano");
  EXPECT_EQ(s.Text(1, 37, 39), "Ne ");
  EXPECT_EQ(s.w.Attr(1, 1, 37), 0x3E);  // "Ne" is offered first
}

TEST(EditingLoop, UndoAfterTheStoreBringsBackTheStoredChange) {
  EditorSession s;
  s.Keys({key::kSpace, key::kEsc, key::kEnter, key::kRight, key::kSpace, key::Ctrl('U')});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.BoxGlyph(0), OnePixel(0, 0));
  EXPECT_EQ(s.ed.GlyphModified, 0);
}

TEST(EditingLoop, KonecLosesThePendingChange) {
  EditorSession s;
  // The menu opens on "Kopie "; K then picks "Konec " and the editor ends.
  s.Keys({key::kSpace, key::kF10, key::Char('k')});
  EXPECT_TRUE(s.Run());
  EXPECT_EQ(s.File(), EmptyFont());
}

TEST(EditingLoop, F9PicksACodeInTheStrip) {
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;  // typed after F9 at code 3
    int code;
    bool stored;  // the change made at code 3 is in the file
  } cases[] = {
      {"a typed A selects 65", {key::Char('A'), key::kEnter}, 65, true},
      {"Esc returns to the code before", {key::Char('A'), key::kDown, key::kEsc}, 3, false},
      {"Up wraps to the bottom strip row", {key::kUp, key::kEnter}, 195, true},
      {"Left, Left, End", {key::kLeft, key::kLeft, key::kEnd, key::kEnter}, 63, true},
      {"Right, Home", {key::kRight, key::kHome, key::kEnter}, 0, true},
      {"other two-byte keys do nothing", {key::kF1, key::kPgDn, key::kEnter}, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string font = EmptyFont();
    if (c.code != 3) PutGlyph(font, c.code, OnePixel(7, 7));
    EditorSession s(font);
    s.Keys({key::kCtrlRight, key::kCtrlRight, key::kCtrlRight, key::kSpace, key::kF9, kIdle});
    for (const auto& k : c.keys) s.w.display.AddKey(k);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.ed.CurrentCode, c.code);
    EXPECT_EQ(s.ed.GridCode, c.code);
    // The change is stored at code 3, the code it was made on.
    EXPECT_EQ(s.FileGlyph(3), c.stored ? OnePixel(0, 0) : GlyphRows{});
    EXPECT_EQ(s.ed.GlyphModified, c.stored ? 0 : -1);
    EXPECT_EQ(s.BoxGlyph(0), c.code == 3 ? OnePixel(0, 0) : OnePixel(7, 7));
    EXPECT_EQ(s.Text(12, 72, 74), Code3(c.code));
    EXPECT_EQ(s.StripAttr(c.code), c.code == 0 ? 0x33 : kStripHighlightAttr);
    if (c.code != 3) {
      EXPECT_EQ(s.StripAttr(3), 0x07);
    }
    EXPECT_EQ(s.w.Attr(1, 2, 6), 0x03);  // the grid has the keyboard again
    EXPECT_EQ(s.w.Attr(1, 8, 24), 0x0B);
  }
}

TEST(EditingLoop, StripHasTheKeyboardWhileBrowsing) {
  EditorSession s;
  s.Keys({key::kF9, kIdle, key::Char('B')});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.w.Attr(1, 2, 6), 0x0B);
  EXPECT_EQ(s.w.Attr(1, 8, 24), 0x03);
  EXPECT_EQ(s.StripAttr(66), kStripHighlightAttr);
  EXPECT_EQ(s.StripAttr(0), 0x00);
  EXPECT_EQ(s.Text(12, 72, 74), "  0");  // the boxes and the code stay while browsing
}

TEST(EditingLoop, TypedAheadKeysAreDropped) {
  EditorSession s;
  s.w.display.AddBurst({key::kDown, key::kDown, key::kDown});
  s.Keys({key::kRight});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ed.CursorRow, 1);
  EXPECT_EQ(s.ed.CursorCol, 1);
}

}  // namespace
}  // namespace editor_test
