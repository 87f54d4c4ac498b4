// The pointer on the editor's screens: scripted clicks, drags and wheel
// steps through the headless display, each with its effect on the grid, the
// code under edit, the file and the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/text/Text.h"
#include "services/Justify.h"
#include "tests/app/EditorSessionFixture.h"

namespace {

// The cell of a 1-based row and column, for a drag's path.
platform::machine::ScreenCell At(int row, int column) {
  return platform::machine::ScreenCell::FromRow1Column1(row, column);
}

using namespace editor_test;
using platform::display::HeadlessDisplay;
using Button = platform::machine::MouseButton;

// Screen cell of grid pixel (row, column 0..7) in box 0.
int GridRow(int r) {
  // Pixel rows 0 to 15 stand on screen rows 9 to 24, between the frame's top edge on row 8 and its
  // bottom edge on row 25.
  return 9 + r;
}
int GridColumn(int c) {
  // A pixel is two cells wide and this gives the left one, so pixel column 5 starts at screen
  // column 35 and also covers 36. Columns 0 to 7 fill 25 to 40, inside the frame at 24 and 41.
  return 25 + 2 * c;
}

// Builds an expected glyph from {row, byte} pairs; rows not named stay zero. The highest bit is
// the leftmost pixel, so a pixel in column 5 is 0x80 >> 5 = 0x04. If a row is named twice, the
// last byte wins.
GlyphRows Rows(std::initializer_list<std::pair<int, int>> rowBytes) {
  GlyphRows rows{};
  for (auto [r, byte] : rowBytes) rows[r] = static_cast<std::uint8_t>(byte);
  return rows;
}

// One scripted run of the main screen and the state it must end in. The script only queues input;
// nothing is handled until the test calls Run.
struct MainScreenCase {
  const char* what;
  std::function<void(HeadlessDisplay&)> script;
  GlyphRows grid;  // box 0 afterwards (font: glyph 0 has pixel (0,0), all else empty)
  int code;        // code under edit afterwards
  // Grid coordinates, not screen cells: row 0 to 15, column 0 to 7.
  int cursorRow, cursorCol;
  bool modified;  // GlyphModified afterwards: -1 when true, 0 when false
  // When true, the test stops after checking what Run returned, so the grid, code and cursor given
  // in such a case are fillers that are never compared.
  bool quits = false;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be printed as raw bytes instead of by its
// description.
void PrintTo(const MainScreenCase& c, std::ostream* os) {
  *os << c.what;
}

class MainScreenPointer : public ::testing::TestWithParam<MainScreenCase> {};

// Each case gets its own session on a font with one pixel, so no drawing or cursor position
// carries over from the case before. The screen and the editor's fields are read after the script
// has run out.
TEST_P(MainScreenPointer, ClickAndEffect) {
  const MainScreenCase& c = GetParam();
  std::string font = EmptyFont();
  PutGlyph(font, 0, OnePixel(0, 0));
  EditorSession s(font);
  c.script(s.w.display);
  // Run gives true when the user has left the editor and false when the script ends with the
  // editor still open, so this also catches a case that quits by accident.
  EXPECT_EQ(s.Run(), c.quits);
  if (c.quits) return;
  // Box 0 is the glyph under edit as drawn on the screen, which includes pixels that have not yet
  // been stored in the font.
  EXPECT_EQ(s.BoxGlyph(0), c.grid);
  EXPECT_EQ(s.ed.CurrentCode, c.code);
  EXPECT_EQ(s.ed.CursorRow, c.cursorRow);
  EXPECT_EQ(s.ed.CursorCol, c.cursorCol);
  // The flag is a number, not a bool: -1 stands for a changed glyph, and comparing it with true
  // would fail.
  EXPECT_EQ(s.ed.GlyphModified, c.modified ? -1 : 0);
  // The mask picks the cursor's own pixel out of the expected row: with the cursor in column 5 it
  // is 0x04. A set pixel and a clear one have different cursor colours, and only the high four
  // bits of the attribute, the background, are compared. This ties the cursor drawn on the screen
  // to CursorRow and CursorCol.
  EXPECT_EQ(s.GridAttr(c.cursorRow, c.cursorCol) & 0xF0, c.grid[c.cursorRow] & (0x80 >> c.cursorCol)
                                                             ? kCursorSetAttr & 0xF0
                                                             : kCursorClearAttr & 0xF0);
}

// The font's single pixel explains the {0, 0x80} in the expected grids: it stays wherever code 0
// is still under edit and the script has not changed that pixel. Codes other than 0 start with an
// empty grid.
INSTANTIATE_TEST_SUITE_P(Cases, MainScreenPointer,
                         ::testing::Values(MainScreenCase{"left sets the pixel and the cursor "
                                                          "follows",
                                                          [](auto& d) {
                                                            // Pixel (3, 5) is screen row 12, column 35; its bit
                                                            // is 0x04 in row 3.
                                                            d.AddClick(GridRow(3), GridColumn(5));
                                                          },
                                                          Rows({{0, 0x80}, {3, 0x04}}), 0, 3, 5,
                                                          true},
                                           MainScreenCase{
                                               "the right half of a pixel's cell counts",
                                               [](auto& d) {
                                                 // Column 36 is the second cell of pixel 5, so the
                                                 // result must equal that of the case before. A
                                                 // conversion that forgot to halve the column
                                                 // distance would fail here.
                                                 d.AddClick(GridRow(3), GridColumn(5) + 1);
                                               },
                                               Rows({{0, 0x80}, {3, 0x04}}), 0, 3, 5, true},
                                           MainScreenCase{"right clears the pixel",
                                                          [](auto& d) {
                                                            // The only pixel of the font goes, which leaves an
                                                            // empty grid. The cursor was already at (0, 0), so
                                                            // the cleared pixel and the modified flag are what
                                                            // show that the click worked.
                                                            d.AddClick(GridRow(0), GridColumn(0),
                                                                       Button::kRight);
                                                          },
                                                          Rows({}), 0, 0, 0, true},
                                           MainScreenCase{
                                               "a fast drag paints every pixel it crosses",
                                               [](auto& d) {
                                                 // The path names just the two ends, screen columns
                                                 // 25 and 39. All eight bits of row 2 must still be
                                                 // set, including the six pixels between them, and
                                                 // the cursor must end on the last one.
                                                 d.AddDrag({At(GridRow(2), GridColumn(0)),
                                                            At(GridRow(2), GridColumn(7))});
                                               },
                                               Rows({{0, 0x80}, {2, 0xFF}}), 0, 2, 7, true},
                                           MainScreenCase{"a diagonal drag has no gaps",
                                                          [](auto& d) {
                                                            // Three rows down and three pixels right, which is
                                                            // six screen columns. The line has to be worked out
                                                            // in pixels: one per row, moving from 0x80 to 0x10,
                                                            // with no neighbour set beside it.
                                                            d.AddDrag(
                                                                {At(GridRow(4), GridColumn(0)),
                                                                 At(GridRow(7), GridColumn(3))});
                                                          },
                                                          Rows({{0, 0x80},
                                                                {4, 0x80},
                                                                {5, 0x40},
                                                                {6, 0x20},
                                                                {7, 0x10}}),
                                                          0, 7, 3, true},
                                           MainScreenCase{
                                               "a right drag clears",
                                               [](auto& d) {
                                                 // The left drag sets columns 0 to 3, giving 0xF0 in
                                                 // row 1.
                                                 d.AddDrag({At(GridRow(1), GridColumn(0)),
                                                            At(GridRow(1), GridColumn(3))});
                                                 // Clearing columns 1 and 2 takes away 0x40 and 0x20,
                                                 // so 0xF0 becomes 0x90. The cursor follows the right
                                                 // button too and ends in column 2.
                                                 d.AddDrag({At(GridRow(1), GridColumn(1)),
                                                            At(GridRow(1), GridColumn(2))},
                                                           Button::kRight);
                                               },
                                               Rows({{0, 0x80}, {1, 0x90}}), 0, 1, 2, true},
                                           MainScreenCase{
                                               "a press after a lost release starts a new stroke",
                                               [](auto& d) {
                                                 // No release follows this press, so the editor still
                                                 // believes the button is down when the next press
                                                 // arrives.
                                                 d.AddMousePressAt(GridRow(1), GridColumn(0));
                                                 // Were this press taken as a continuation of the
                                                 // first stroke, a line from (1, 0) to (15, 7) would
                                                 // fill the rows between. Only the two end pixels may
                                                 // be set, 0x80 in row 1 and 0x01 in row 15.
                                                 d.AddMousePressAt(GridRow(15), GridColumn(7));
                                                 d.AddMouseRelease();
                                               },
                                               Rows({{0, 0x80}, {1, 0x80}, {15, 0x01}}), 0, 15, 7,
                                               true},
                                           MainScreenCase{
                                               "a drag begun off the grid paints nothing",
                                               [](auto& d) {
                                                 // The stroke belongs to the place where the button
                                                 // went down. Cell (20, 70) is right of the grid, so
                                                 // reaching pixel (2, 2) with the button still held
                                                 // neither paints nor moves the cursor.
                                                 d.AddDrag(
                                                     {At(20, 70), At(GridRow(2), GridColumn(2))});
                                               },
                                               Rows({{0, 0x80}}), 0, 0, 0, false},
                                           MainScreenCase{
                                               "a stray release and motion change nothing",
                                               [](auto& d) {
                                                 // Motion over the grid with no button down must not
                                                 // paint, and a release without a press must not
                                                 // start or end anything. The second motion checks
                                                 // that the first stray release left no stroke open;
                                                 // the cursor stays at (0, 0).
                                                 d.AddMouseMove(GridRow(5), GridColumn(5));
                                                 d.AddMouseRelease();
                                                 d.AddMouseMove(GridRow(6), GridColumn(6));
                                                 d.AddMouseRelease(Button::kRight);
                                               },
                                               Rows({{0, 0x80}}), 0, 0, 0, false},
                                           MainScreenCase{
                                               "the box after the grid steps to the next code",
                                               [](auto& d) { d.AddClick(15, 50); }, Rows({}), 1, 0,
                                               0, false},
                                           MainScreenCase{
                                               "the box before the grid at code 0 refuses",
                                               [](auto& d) { d.AddClick(15, 10); },
                                               Rows({{0, 0x80}}), 0, 0, 0, false},
                                           MainScreenCase{"the wheel steps codes",
                                                          [](auto& d) {
                                                            // The pointer is first put on a cell outside both
                                                            // the grid and the strip, whose codes begin at
                                                            // column 7, so the wheel is tried away from the
                                                            // things it changes.
                                                            d.AddMouseMove(3, 3);
                                                            // Three steps forward go from code 0 to 3 and one
                                                            // step back gives 2. Glyph 2 is empty and nothing
                                                            // was drawn, hence the blank grid and the clear
                                                            // flag.
                                                            d.AddWheel(3);
                                                            d.AddWheel(-1);
                                                          },
                                                          Rows({}), 2, 0, 0, false},
                                           MainScreenCase{
                                               "a drawn glyph is stored when a click leaves it",
                                               [](auto& d) {
                                                 // Sets bit 0x40 in row 1 and leaves the glyph
                                                 // modified.
                                                 d.AddClick(GridRow(1), GridColumn(1));
                                                 // Going to code 1 stores the drawn glyph, and the
                                                 // click after it returns to code 0. The pixel is
                                                 // then read back from the font, so the flag is
                                                 // clear, while the cursor has kept its place at (1,
                                                 // 1) through both changes.
                                                 d.AddClick(15, 50);
                                                 d.AddClick(15, 10);
                                               },
                                               Rows({{0, 0x80}, {1, 0x40}}), 0, 1, 1, false},
                                           MainScreenCase{
                                               "a click on the strip edits that code",
                                               [](auto& d) { d.AddClick(4, 7 + 1); },
                                               Rows({}), 65, 0, 0, false},
                                           MainScreenCase{
                                               "F9, then a click on the strip edits that code",
                                               [](auto& d) {
                                                 d.AddKey(key::kF9);
                                                 d.AddKey(kIdle);
                                                 // Row 4, column 8 is code (4 - 3) * 64 + (8 - 7) =
                                                 // 65.
                                                 d.AddClick(4, 7 + 1);
                                               },
                                               Rows({}), 65, 0, 0, false},
                                           MainScreenCase{"F9: a drawn glyph is stored before the "
                                                          "clicked code is shown",
                                                          [](auto& d) {
                                                            // The pixel drawn here is still unsaved when F9
                                                            // hands the keyboard to the strip.
                                                            d.AddClick(GridRow(1), GridColumn(1));
                                                            d.AddKey(key::kF9);
                                                            d.AddKey(kIdle);
                                                            // Column 9 of the strip's first row is code 2. The
                                                            // click also has to end the strip mode, because
                                                            // there a click on the boxes does nothing, and the
                                                            // next two clicks use the box before the grid to
                                                            // step from 2 to 1 and then to 0.
                                                            d.AddClick(3, 7 + 2);
                                                            d.AddClick(15, 10);
                                                            d.AddClick(15, 10);
                                                          },
                                                          Rows({{0, 0x80}, {1, 0x40}}), 0, 1, 1,
                                                          false},
                                           MainScreenCase{"F9: clicks off the strip change "
                                                          "nothing, Esc goes back",
                                                          [](auto& d) {
                                                            d.AddKey(key::kF9);
                                                            d.AddKey(kIdle);
                                                            // Three clicks that the strip mode must ignore: one
                                                            // on the grid, one on the box after it, and one on
                                                            // the strip itself with the right button. Had any of
                                                            // them counted, the code or the grid would differ at
                                                            // the end.
                                                            d.AddClick(GridRow(2), GridColumn(2));
                                                            d.AddClick(15, 50);
                                                            d.AddClick(3, 7 + 5, Button::kRight);
                                                            d.AddKey(key::kEsc);
                                                            // After Esc the grid takes clicks again: 0x80 with
                                                            // the new 0x40 makes 0xC0. Without this last click
                                                            // the case could not tell a return to the grid from
                                                            // a strip mode still open.
                                                            d.AddClick(GridRow(0), GridColumn(1));
                                                          },
                                                          Rows({{0, 0xC0}}), 0, 0, 1, true},
                                           MainScreenCase{
                                               "a click on Konec in the bar ends the editor",
                                               [](auto& d) { d.AddClick(1, 48); },
                                               Rows({}), 0, 0, 0, false, true},
                                           MainScreenCase{
                                               "the open bar: a click on Konec ends the editor",
                                               [](auto& d) {
                                                 d.AddKey(key::kF10);
                                                 // Konec is slot 4 of the bar, counted from 0, and
                                                 // covers columns 46 to 53.
                                                 d.AddClick(1, 49);
                                               },
                                               Rows({}), 0, 0, 0, false, true},
                                           MainScreenCase{
                                               "the open bar: a click elsewhere closes it as Esc",
                                               [](auto& d) {
                                                 d.AddKey(key::kF10);
                                                 // The click that closes the bar is used up by it.
                                                 // The next one, on pixel (0, 1), shows that the grid
                                                 // has the pointer again.
                                                 d.AddClick(20, 70);
                                                 d.AddClick(GridRow(0), GridColumn(1));
                                               },
                                               Rows({{0, 0xC0}}), 0, 0, 1, true},
                                           MainScreenCase{"Esc, then a click on Ano quits",
                                                          [](auto& d) {
                                                            d.AddKey(key::kEsc);
                                                            // The question stands in row 1, where the menu bar
                                                            // was; this cell lies on Ano, and column 38 in the
                                                            // next case lies on Ne.
                                                            d.AddClick(1, 29);
                                                          },
                                                          Rows({}), 0, 0, 0, false, true},
                                           MainScreenCase{"Esc, then a click on Ne stays",
                                                          [](auto& d) {
                                                            d.AddKey(key::kEsc);
                                                            d.AddClick(1, 38);
                                                          },
                                                          Rows({{0, 0x80}}), 0, 0, 0, false},
                                           MainScreenCase{
                                               "help: a click on an entry carries it out",
                                               [](auto& d) {
                                                 // Entry 1 of the help's list is on row 14, so entry
                                                 // n is on row 13 + n and row 18 is entry 5. One
                                                 // click both selects the entry and runs it, with no
                                                 // Enter needed.
                                                 d.AddKey(key::kF1);
                                                 d.AddClick(18, 20);  // entry 5, I+Ctrl: invert
                                               },
                                               [] {
                                                 GlyphRows r;
                                                 r.fill(0xFF);
                                                 // The inverse of the font's 0x80; every other row
                                                 // was empty and becomes 0xFF.
                                                 r[0] = 0x7F;
                                                 return r;
                                               }(),
                                               0, 0, 0, true},
                                           MainScreenCase{"help: a click on Esc = konec leaves it",
                                                          [](auto& d) {
                                                            d.AddKey(key::kF1);
                                                            // The label fills columns 33 to 45 of the box's row
                                                            // 23, and a click on it works as the Esc key does.
                                                            d.AddClick(23, 38);
                                                            // Pixel (0, 2) adds 0x20 to 0x80, giving 0xA0, which
                                                            // shows that the editor's own page is taking clicks
                                                            // again.
                                                            d.AddClick(GridRow(0), GridColumn(2));
                                                          },
                                                          Rows({{0, 0xA0}}), 0, 0, 2, true}));

// Every way to another code shows it in the panel ("Ascii kód:") at once,
// before the next key: the keys, the strip (with and without F9), the box
// after the grid and the wheel.
struct CodeRoadCase {
  const char* what;
  std::function<void(HeadlessDisplay&)> script;
  // The session starts on code 0, so a case must lead to some other code to prove anything.
  int code;
};

void PrintTo(const CodeRoadCase& c, std::ostream* os) {
  *os << c.what;
}

class CodeInThePanel : public ::testing::TestWithParam<CodeRoadCase> {};

// The script ends right after the step that changes the code, so no later key can cause the redraw
// that is being checked.
TEST_P(CodeInThePanel, ShowsTheNewCodeAtOnce) {
  const CodeRoadCase& c = GetParam();
  EditorSession s;
  c.script(s.w.display);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ed.CurrentCode, c.code);
  EXPECT_EQ(s.StripAttr(c.code), kStripHighlightAttr);
  // The label is ten characters in the code page and the number is padded to four, which fills
  // columns 61 to 74 exactly. Code 90 must read as two blanks and 90, with no digit left over from
  // the number before.
  EXPECT_EQ(s.Text(12, 61, 74),
            std::string("Ascii kód:"_cp) + services::PadLeft(std::to_string(c.code), 4));
}

// Row 4 holds the strip's codes 64..127 from column 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeInThePanel,
    ::testing::Values(
        CodeRoadCase{"Ctrl+Right", [](auto& d) { d.AddKey(key::kCtrlRight); }, 1},
        CodeRoadCase{"a click on Z in the strip", [](auto& d) { d.AddClick(4, 7 + 26); }, 0x5A},
        CodeRoadCase{"F9, then a click on Z in the strip",
                     [](auto& d) {
                       d.AddKey(key::kF9);
                       d.AddKey(kIdle);
                       // Column 33 is 26 places after the start of row 4, so the code is 64 + 26 =
                       // 90, or 0x5A, the same as for the click without F9.
                       d.AddClick(4, 7 + 26);
                     },
                     0x5A},
        CodeRoadCase{"a click on the box after the grid", [](auto& d) { d.AddClick(15, 50); }, 1},
        CodeRoadCase{"a wheel step toward the user",
                     [](auto& d) {
                       d.AddMouseMove(3, 3);
                       d.AddWheel(1);
                     },
                     1}));

// The copy dialog (F10, Enter on Kopie) on a font whose glyph n has the row byte n in
// row 1: each script runs in the dialog, then the font's glyphs 0 and 1 are
// read. The dialog opens on Zkopíruj with 1 glyph from code 0.
struct CopyDialogCase {
  const char* what;
  std::function<void(HeadlessDisplay&)> script;
  // A glyph that still holds its own number, 0 or 1, was not copied over.
  int glyph0, glyph1;  // the source code whose glyph each holds afterwards
};

void PrintTo(const CopyDialogCase& c, std::ostream* os) {
  *os << c.what;
}

class CopyDialogPointer : public ::testing::TestWithParam<CopyDialogCase> {};

// The keys that open the dialog are queued ahead of the case's script, so its first event already
// meets the open dialog. The result is read from the font file rather than the screen, since a
// copy counts only once it is stored there.
TEST_P(CopyDialogPointer, ClickAndEffect) {
  const CopyDialogCase& c = GetParam();
  // Every glyph carries its own number in its pixels, so the glyph found at a target tells which
  // source code it came from.
  EditorSession s(NumberedFont());
  s.Keys({key::kF10, key::kEnter});
  c.script(s.w.display);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.FileGlyph(0), NumberedGlyph(c.glyph0));
  EXPECT_EQ(s.FileGlyph(1), NumberedGlyph(c.glyph1));
}

// Row 1: Zkopíruj on columns 1 to 10, the count on 12 to 14, the code on 30
// to 32, Ze souboru: on 34 to 46.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyDialogPointer,
    ::testing::Values(CopyDialogCase{"a click on the code field moves into it",
                                     [](auto& d) {
                                       // Moves from the button straight into the code field, so
                                       // the 7 typed next becomes the source code.
                                       d.AddClick(1, 31);
                                       d.AddKey(key::Char('7'));
                                       // This click only brings the focus back to Zkopíruj; the
                                       // Enter after it does the copying. The count is still 1, so
                                       // glyph 0 becomes glyph 7 and glyph 1 stays as it was.
                                       d.AddClick(1, 5);
                                       d.AddKey(key::kEnter);
                                     },
                                     7, 1},
                      CopyDialogCase{
                          "a click on the count field moves into it; the focused button presses",
                          [](auto& d) {
                            // With count 2 and code 7, glyphs 7 and 8 are copied to 0 and 1.
                            d.AddClick(1, 13);
                            d.AddKey(key::Char('2'));
                            d.AddClick(1, 30);
                            d.AddKey(key::Char('7'));
                            // The first click moves the focus from the code field to the button
                            // and the second, on a button that now has the focus, presses it.
                            d.AddClick(1, 2);
                            d.AddClick(1, 2);
                          },
                          7, 8},
                      CopyDialogCase{"the first click on a button only moves into it",
                                     [](auto& d) {
                                       // Down goes from the button to the count and then to the
                                       // code field.
                                       d.AddKey(key::kDown);
                                       d.AddKey(key::kDown);
                                       d.AddKey(key::Char('7'));
                                       // Column 10 is the last cell of the button. The focus was
                                       // in the code field, so this click only moves it, and both
                                       // glyphs keep their own numbers although code 7 had been
                                       // entered.
                                       d.AddClick(1, 10);
                                     },
                                     0, 1},
                      CopyDialogCase{"a click on Ze souboru: moves into it",
                                     [](auto& d) {
                                       // Column 46 is the last cell of Ze souboru:. One Up from
                                       // there reaches the code field, which takes the 7, and two
                                       // more pass the count and reach the button. The copy of
                                       // glyph 7 shows that the click had moved the focus.
                                       d.AddClick(1, 46);
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::Char('7'));
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kEnter);
                                     },
                                     7, 1},
                      CopyDialogCase{"clicks on the labels and on the field itself change nothing",
                                     [](auto& d) {
                                       d.AddKey(key::kDown);
                                       d.AddKey(key::kDown);
                                       // Column 20 lies between the count and the code, column 11
                                       // between the button and the count, and column 31 in the
                                       // field that already has the focus. The 7 typed afterwards
                                       // must still land in the code field.
                                       d.AddClick(1, 20);
                                       d.AddClick(1, 11);
                                       d.AddClick(1, 31);
                                       d.AddKey(key::Char('7'));
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kEnter);
                                     },
                                     7, 1},
                      CopyDialogCase{"a right click moves nothing",
                                     [](auto& d) {
                                       // Had this click moved the focus to the count, the two
                                       // Downs would go past the code field to Ze souboru: and the
                                       // 7 would miss it. Getting glyph 7 shows that the focus was
                                       // still on the button.
                                       d.AddClick(1, 13, Button::kRight);
                                       d.AddKey(key::kDown);
                                       d.AddKey(key::kDown);
                                       d.AddKey(key::Char('7'));
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kUp);
                                       d.AddKey(key::kEnter);
                                     },
                                     7, 1}));

}  // namespace
