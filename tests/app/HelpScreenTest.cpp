// The help screen on page 2 and the key it hands back to the editor.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "app/HelpScreen.h"
#include "platform/text/Text.h"
#include "tests/app/EditorSessionFixture.h"

namespace editor_test {
namespace {

using platform::keys::BiosKey;

TEST(HelpScreen, PageTwoLayout) {
  EditorSession s;
  s.Keys({key::kF1});
  EXPECT_FALSE(s.Run());  // the script ends inside the help's list
  const auto& w = s.w;
  ASSERT_EQ(w.pc.VisiblePage(), 2);
  EXPECT_EQ(w.Text(2, 1), std::string(10, ' ') + app::DialogTitleLine() + std::string(11, ' '));
  EXPECT_EQ(w.Attr(2, 1, 1), 0x3E);
  EXPECT_EQ(w.pc.CellCharacter(2, 2, 1), 0xB0);
  EXPECT_EQ(w.pc.CellCharacter(2, 25, 80), 0xB0);
  EXPECT_EQ(w.pc.CellCharacter(2, 3, 5), 0xC9);
  EXPECT_EQ(w.Text(2, 3, 30, 46), std::string(" Hlavní nápověda "_cp));
  EXPECT_EQ(w.Attr(2, 3, 30), 0x1E);
  EXPECT_EQ(w.Text(2, 4, 7, 70),
            std::string("Program ZNAKOPIS slouží ke tvorbě a zavádění uživatelských fontů"_cp));
  EXPECT_EQ(w.Attr(2, 4, 7), 0x1F);
  EXPECT_EQ(w.Text(2, 13, 7, 19), std::string("Další funkce:"_cp));
  EXPECT_EQ(w.Text(2, 23, 33, 45), " Esc = konec ");
  // The list: entry 1 highlighted at row 14, entry 9 in the last visible row.
  EXPECT_EQ(w.Text(2, 14, 7, 36), "\x10" + std::string("C+Ctrl = ulož znak do paměti"_cp) + " ");
  EXPECT_EQ(w.Attr(2, 14, 8), 0x3E);
  EXPECT_EQ(w.Text(2, 22, 8, 37), "End+Ctrl = posun znaku doprava");
  EXPECT_EQ(w.pc.CellCharacter(2, 22, 56), 25);   // more entries below
  EXPECT_EQ(w.pc.CellCharacter(2, 24, 76), ' ');  // the shadow right of the box
  EXPECT_EQ(w.Attr(2, 24, 76), 0x00);
  // The editor's page is untouched underneath.
  EXPECT_EQ(s.Text(1, 1, 4), "F10:");
}

// The help box grows at columns 38-42, 33-47, ..., 8-72, one clock tick
// apart: seven ticks from F1 to the whole box, on the headless clock, which
// moves only while the program waits for it.
TEST(HelpScreen, TheBoxGrowsInSevenTicks) {
  EditorSession s;
  s.Keys({key::kF1});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.w.pc.VisiblePage(), 2);
  EXPECT_EQ(s.w.display.CurrentTicks(), 7u);
}

GlyphRows Rows(std::initializer_list<std::pair<int, int>> rowBytes) {
  GlyphRows rows{};
  for (auto [row, byte] : rowBytes) rows[row] = static_cast<std::uint8_t>(byte);
  return rows;
}

TEST(HelpScreen, ChosenEntryRunsItsFunction) {
  // Glyph 0 holds the top-left pixel; Space at (0, 1) adds a second one
  // that is not yet stored. Then F1 and the keys in the help.
  struct Case {
    const char* what;
    std::vector<BiosKey> inHelp;
    GlyphRows grid;
    int modified;
    int helpChoice;  // the entry the next F1 opens on
  } cases[] = {
      {"entry 3 undoes the change", {key::kDown, key::kDown, key::kEnter}, Rows({{0, 0x80}}), 0, 3},
      {"Esc plants nothing", {key::kDown, key::kDown, key::kEsc}, Rows({{0, 0xC0}}), -1, 1},
      {"Up wraps to entry 11, Ctrl+PgDn", {key::kUp, key::kEnter}, Rows({{1, 0xC0}}), -1, 11},
      {"p goes to entry 10, Ctrl+PgUp", {key::Char('p'), key::kEnter}, Rows({{15, 0xC0}}), -1, 10},
      {"p twice goes to entry 11",
       {key::Char('p'), key::Char('P'), key::kEnter},
       Rows({{1, 0xC0}}),
       -1,
       11},
      {"entry 5 inverts",
       {key::kDown, key::kDown, key::kDown, key::kDown, key::kEnter},
       [] {
         GlyphRows r;
         r.fill(0xFF);
         r[0] = 0x3F;
         return r;
       }(),
       -1,
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string font = EmptyFont();
    PutGlyph(font, 0, OnePixel(0, 0));
    EditorSession s(font);
    s.Keys({key::kRight, key::kSpace, key::kF1});
    for (const auto& k : c.inHelp) s.w.display.AddKey(k);
    s.Keys({key::kF1});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.BoxGlyph(0), c.grid);
    EXPECT_EQ(s.ed.GlyphModified, c.modified);
    EXPECT_EQ(s.File(), font);
    EXPECT_EQ(s.ed.CursorCol, 1);
    // The second F1 opens the list on the remembered entry.
    ASSERT_EQ(s.w.pc.VisiblePage(), 2);
    const int row = c.helpChoice > 9 ? 22 : 13 + c.helpChoice;
    EXPECT_EQ(s.w.Attr(2, row, 8), kStripHighlightAttr);
    EXPECT_EQ(s.w.pc.CellCharacter(2, row, 7), 0x10);
  }
}

TEST(HelpScreen, ClosingGoesBackToTheEditorPage) {
  EditorSession s;
  s.Keys({key::kF1, key::kEsc});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.w.pc.VisiblePage(), 1);
  EXPECT_EQ(s.w.pc.GetConsole().ActivePage(), 1);
  EXPECT_EQ(s.w.Text(2, 1), std::string(80, ' '));  // page 2 cleared
  EXPECT_EQ(s.w.Attr(2, 14, 8), 0x07);
  EXPECT_EQ(s.ed.KeyPending, 0);  // the empty key was dispatched
}

}  // namespace
}  // namespace editor_test
