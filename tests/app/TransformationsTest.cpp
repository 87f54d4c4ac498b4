// The whole-glyph operations, driven by their keys in a running editor.
#include <gtest/gtest.h>

#include <vector>

#include "tests/app/EditorSessionFixture.h"

namespace editor_test {
namespace {

using platform::keys::BiosKey;

// Plays the keys of the whole-glyph operations into an editor session and compares the glyph box,
// the modified mark, the cursor and the font file with the expected pictures. The operations work
// on the glyph being edited; the file gets the result only when a code move leaves that glyph.
// Small pictures built here, such as this one with all pixels set, serve as input and expected
// result.
GlyphRows Full() {
  GlyphRows rows;
  rows.fill(0xFF);
  return rows;
}

// The complement is computed as an int, so the cast keeps just the eight pixels: 0x80 becomes
// 0x7F.
GlyphRows AllBut(GlyphRows rows) {
  for (auto& row : rows) row = static_cast<std::uint8_t>(~row);
  return rows;
}

// A lopsided picture: no mirror or rotation maps it onto itself.
constexpr GlyphRows kArrow = {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x01,
                              0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x80};

TEST(Transformations, OnePixelGlyph) {
  // Glyph 0 holds only its top-left pixel; the cursor stays at (2, 3).
  struct Case {
    const char* what;
    std::vector<BiosKey> keys;
    GlyphRows grid;
    // -1 once the glyph counts as changed, 0 while it matches the file, also after a reload.
    int modified;
  } cases[] = {
      {"Ctrl+End moves right", {key::kCtrlEnd}, OnePixel(0, 1), -1},
      {"Ctrl+Home wraps to the right edge", {key::kCtrlHome}, OnePixel(0, 7), -1},
      {"Ctrl+PgUp wraps to the bottom row", {key::kCtrlPgUp}, OnePixel(15, 0), -1},
      {"Ctrl+PgDn moves down", {key::kCtrlPgDn}, OnePixel(1, 0), -1},
      {"Ctrl+X turns it upside down", {key::Ctrl('X')}, OnePixel(15, 0), -1},
      {"Ctrl+Y mirrors it", {key::Ctrl('Y')}, OnePixel(0, 7), -1},
      {"Ctrl+I inverts", {key::Ctrl('I')}, AllBut(OnePixel(0, 0)), -1},
      {"Tab is Ctrl+I", {key::kTab}, AllBut(OnePixel(0, 0)), -1},
      {"Ctrl+R clears", {key::Ctrl('R')}, {}, -1},
      {"Ctrl+U after Ctrl+R reloads", {key::Ctrl('R'), key::Ctrl('U')}, OnePixel(0, 0), 0},
      {"Ctrl+C changes nothing", {key::Ctrl('C')}, OnePixel(0, 0), 0},
      {"Ctrl+V with an empty buffer does nothing", {key::Ctrl('V')}, OnePixel(0, 0), 0},
      {"Ctrl+C, Ctrl+R, Ctrl+V pastes back",
       {key::Ctrl('C'), key::Ctrl('R'), key::Ctrl('V')},
       OnePixel(0, 0),
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string font = EmptyFont();
    PutGlyph(font, 0, OnePixel(0, 0));
    EditorSession s(font);
    // Puts the cursor at row 2, column 3, counted from 0, away from the pixel, so an operation
    // that moved it would be noticed.
    s.Keys({key::kDown, key::kDown, key::kRight, key::kRight, key::kRight});
    for (const auto& k : c.keys) s.w.display.AddKey(k);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.BoxGlyph(0), c.grid);
    EXPECT_EQ(s.ed.GlyphModified, c.modified);
    EXPECT_EQ(s.ed.CursorRow, 2);
    EXPECT_EQ(s.ed.CursorCol, 3);
    // Column 0 is bit 0x80, so column 3 is 0x10. Among these cases only the inversions set that
    // pixel.
    const bool underCursorSet = (c.grid[2] & 0x10) != 0;
    EXPECT_EQ(s.GridAttr(2, 3), underCursorSet ? kCursorSetAttr : kCursorClearAttr);
    EXPECT_EQ(s.File(), font);  // the file sees the result only on leaving the glyph
    EXPECT_EQ(s.ed.CurrentCode, 0);
  }
}

TEST(Transformations, RepeatsGiveThePictureBack) {
  struct Case {
    const char* what;
    BiosKey key;
    // As many steps as bring the picture round: 8 columns, 16 rows, or 2 for an operation that
    // undoes itself.
    int times;
  } cases[] = {
      {"eight moves left", key::kCtrlHome, 8},  {"eight moves right", key::kCtrlEnd, 8},
      {"sixteen moves up", key::kCtrlPgUp, 16}, {"sixteen moves down", key::kCtrlPgDn, 16},
      {"two flips", key::Ctrl('X'), 2},         {"two mirrors", key::Ctrl('Y'), 2},
      {"two inversions", key::Ctrl('I'), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string font = EmptyFont();
    PutGlyph(font, 0, kArrow);
    EditorSession s(font);
    for (int i = 0; i < c.times; ++i) s.w.display.AddKey(c.key);
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.BoxGlyph(0), kArrow);
    EXPECT_EQ(s.ed.GlyphModified, -1);  // still marked, so leaving it writes it
  }
}

TEST(Transformations, CopyPasteCarriesAGlyphToTheNextCode) {
  std::string font = EmptyFont();
  PutGlyph(font, 0, kArrow);
  // The target starts full, so a paste that merely added pixels would leave it full and fail.
  PutGlyph(font, 1, Full());
  EditorSession s(font);
  // The first Ctrl+Right goes to code 1, where the paste lands; the second leaves code 1 and so
  // stores it. The session ends on code 2, which puts the pasted glyph in box -1.
  s.Keys({key::Ctrl('C'), key::kCtrlRight, key::Ctrl('V'), key::kCtrlRight});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.TonesOf(50), 2);
  EXPECT_EQ(s.FileGlyph(1), kArrow);
  EXPECT_EQ(s.FileGlyph(0), kArrow);
  EXPECT_EQ(s.FileGlyph(2), GlyphRows{});
  EXPECT_EQ(s.BoxGlyph(-1), kArrow);
}

TEST(Transformations, EmptyPasteIsSilent) {
  EditorSession s;
  // Nothing was copied in this fresh session, so the paste has no glyph to give and must sound no
  // tone.
  s.Keys({key::Ctrl('V')});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.TonesOf(50), 0);
}

}  // namespace
}  // namespace editor_test
