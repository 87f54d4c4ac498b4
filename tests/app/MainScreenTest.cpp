// The main screen as SetUpEditor leaves it, and the glyph boxes around the
// current code.
#include <gtest/gtest.h>

#include "app/HelpScreen.h"
#include "app/MainScreen.h"
#include "platform/text/Text.h"
#include "tests/app/EditorSessionFixture.h"
#include "tests/app/MenuBarRow.h"

namespace editor_test {
namespace {

TEST(MainScreen, LayoutAfterSetUp) {
  std::string font = EmptyFont();
  PutGlyph(font, 0, OnePixel(0, 0));
  PutGlyph(font, 1, OnePixel(15, 7));
  EditorSession s(font);
  EXPECT_FALSE(s.Run());

  // Menu bar: label, then the six items in black on grey, none highlighted.
  EXPECT_EQ(s.w.Text(1, 1), app_test::MenuBarRow("F10:"));
  for (int column : {6, 7, 12, 13, 57, 62}) EXPECT_EQ(s.w.Attr(1, 1, column), 0x70) << column;
  EXPECT_EQ(s.Text(2, 1, 4), " F9:");

  // Strip frame plain, grid frame bright (the grid has the keyboard).
  EXPECT_EQ(s.w.pc.CellCharacter(1, 2, 6), 0xC9);
  EXPECT_EQ(s.w.Attr(1, 2, 6), 0x03);
  EXPECT_EQ(s.w.pc.CellCharacter(1, 25, 41), 0xBC);
  EXPECT_EQ(s.w.Attr(1, 8, 24), 0x0B);
  EXPECT_EQ(s.w.Attr(1, 8, 6), 0x03);
  EXPECT_EQ(s.w.Attr(1, 8, 59), 0x03);

  // Strip: code n at row 3 + n/64, column 7 + n%64; 0 and 255 look empty.
  EXPECT_EQ(s.w.pc.CellCharacter(1, 3, 7), 'N');
  EXPECT_EQ(s.StripAttr(0), 0x33);
  EXPECT_EQ(s.w.pc.CellCharacter(1, 4, 8), 'A');
  EXPECT_EQ(s.StripAttr(65), 0x07);
  EXPECT_EQ(s.w.pc.CellCharacter(1, 6, 70), 'S');
  EXPECT_EQ(s.StripAttr(255), 0x00);

  // Boxes: nothing left of code 0, glyph 0 under edit, glyph 1 on the right.
  EXPECT_EQ(s.BoxGlyph(-1), GlyphRows{});
  EXPECT_EQ(s.BoxGlyph(0), OnePixel(0, 0));
  EXPECT_EQ(s.BoxGlyph(1), OnePixel(15, 7));
  EXPECT_EQ(s.GridAttr(0, 0), kCursorSetAttr);
  EXPECT_EQ(s.w.pc.CellCharacter(1, 9, 25), 0xDB);
  EXPECT_EQ(s.GridAttr(0, 1), kClearAttr);

  // Panel.
  EXPECT_EQ(s.Text(9, 60, 74), std::string("Fontový soubor:"_cp));
  EXPECT_EQ(s.Text(10, 60, 80), "TEST.FON" + std::string(13, ' '));
  EXPECT_EQ(s.Text(12, 61, 74), std::string("Ascii kód:"_cp) + "   0");
  EXPECT_EQ(s.Text(14, 61, 70), "F1 = Pomoc");

  EXPECT_EQ(s.ed.OpenFileName, "TEST.FON");
  EXPECT_EQ(s.ed.CopySourceName, "TEST.FON");
  EXPECT_EQ(s.ed.copyExitKeys, std::string("\0H\0P", 4));
  EXPECT_EQ(s.ed.CharTable.size(), 256u);
  EXPECT_EQ(s.ed.GlyphModified, 0);
}

TEST(MainScreen, RightBoxIsBlankAtLastCode) {
  std::string font = EmptyFont();
  PutGlyph(font, 0, OnePixel(3, 3));  // would show if box +1 wrapped around
  PutGlyph(font, 254, OnePixel(1, 1));
  PutGlyph(font, 255, OnePixel(2, 2));
  EditorSession s(font);
  s.Keys({key::kF9, kIdle, key::kLeft, key::kEnter});  // F9 Left from 0 goes to 255
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ed.CurrentCode, 255);
  EXPECT_EQ(s.BoxGlyph(-1), OnePixel(1, 1));
  EXPECT_EQ(s.BoxGlyph(0), OnePixel(2, 2));
  EXPECT_EQ(s.BoxGlyph(1), GlyphRows{});
  EXPECT_EQ(s.w.pc.CellCharacter(1, 6, 70), 'S');
  EXPECT_EQ(s.StripAttr(255), 0x33);
  EXPECT_EQ(s.StripAttr(0), 0x00);  // the old highlight is put back
  EXPECT_EQ(s.Text(12, 72, 74), "255");
}

TEST(MainScreen, PanelNameKeepsItsEndWhenTooLong) {
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"A.FON", "A.FON"},
      {std::string(17, 'X') + ".FON", std::string(17, 'X') + ".FON"},  // 21: whole
      {"C:\\FONTS\\" + std::string(17, 'Y') + ".FON",                  // 30
       "\x11\x11" + std::string(15, 'Y') + ".FON"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::ShortPanelName(c.name), c.shown) << c.name;
    EXPECT_LE(app::ShortPanelName(c.name).size(), 21u);
  }
}

TEST(MainScreen, TitleLinesFitTheirFields) {
  const std::string usage = app::UsageTitleLine();
  ASSERT_EQ(usage.size(), 61u);
  EXPECT_EQ(usage.substr(59), "  ");
  EXPECT_EQ(app::DialogTitleLine(), usage.substr(0, 59));
  EXPECT_EQ(usage.rfind("ZNAKOPIS", 0), 0u);
  // The text fills its 59 characters, so centred on a row it stands with
  // exactly 10 blanks on its left and 11 on its right.
  EXPECT_NE(usage[58], ' ');
}

}  // namespace
}  // namespace editor_test
