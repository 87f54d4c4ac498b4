// A double click chooses once: a click that makes a choice (in the file
// dialog, the menu bar, the help, a question) takes its second click with
// it, wherever that lands after the choice. Each case double-clicks where the
// second click would act on what the choice opened, and tells what the
// editor shows afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/text/Text.h"
#include "services/MouseReader.h"
#include "tests/app/EditorSessionFixture.h"

namespace {

using namespace editor_test;
using platform::display::HeadlessDisplay;

// Screen cell of grid pixel (row, column 0..7) in box 0.
int GridRow(int r) {
  return 9 + r;
}
int GridColumn(int c) {
  return 25 + 2 * c;
}

void AddDoubleClick(HeadlessDisplay& d, int row, int column) {
  d.AddClick(row, column);
  d.AddClick(row, column);
}

struct DoubleClickCase {
  const char* what;
  std::function<void(HeadlessDisplay&)> script;
  // What the editor shows afterwards: the code under edit, box 0, whether
  // the glyph changed, a text on row 1, and whether the font was installed
  // (glyph 5 of the adapter's font is the font's).
  int code;
  GlyphRows grid;
  bool modified;
  std::string row1;
  bool installed = false;
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) {
  *os << c.what;
}

class DoubleClick : public ::testing::TestWithParam<DoubleClickCase> {};

// Glyph code of the numbered font with one more pixel set: bit of row.
GlyphRows WithPixel(int code, int row, int bit) {
  GlyphRows rows = NumberedGlyph(code);
  rows[row] = static_cast<std::uint8_t>(rows[row] | bit);
  return rows;
}

TEST_P(DoubleClick, ChoosesOnce) {
  const DoubleClickCase& c = GetParam();
  EditorSession s(NumberedFont());
  for (const char* name : {"A.FON", "B.FON", "C.FON"})
    testing_support::WriteHostFile(s.w.HostPath(name), EmptyFont());
  c.script(s.w.display);
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.ed.CurrentCode, c.code);
  EXPECT_EQ(s.BoxGlyph(0), c.grid);
  EXPECT_EQ(s.ed.GlyphModified, c.modified ? -1 : 0);
  EXPECT_NE(s.Text(1, 1, 80).find(c.row1), std::string::npos) << s.Text(1, 1, 80);
  EXPECT_EQ(s.w.pc.FontMemory()[platform::machine::kFontSlot * 5 + 1] == 5, c.installed);
}

GlyphRows Inverted(int code) {
  GlyphRows rows = NumberedGlyph(code);
  for (auto& row : rows) row = static_cast<std::uint8_t>(~row);
  return rows;
}

const std::string kMenuBar = "Kopie";
const std::string kCopyDialog{"Zkopíruj"_cp};

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClick,
    ::testing::Values(
        // The file dialog lists the drive entry, A.FON, B.FON, C.FON and
        // TEST.FON from row 6; C.FON's row 9 is the grid's first row.
        DoubleClickCase{"the highlighted file: opened (its glyph 5 is empty), nothing drawn in it",
                        [](auto& d) {
                          for (int k = 0; k < 5; ++k) d.AddKey(key::kCtrlRight);
                          d.AddKey(key::kF10);
                          d.AddKey(key::Char('o'));
                          for (int k = 0; k < 3; ++k) d.AddKey(key::kDown);
                          AddDoubleClick(d, 9, GridColumn(1));
                        },
                        5, GlyphRows{}, false, kMenuBar},
        DoubleClickCase{"Kopie on the bar: the dialog opens, Zkopíruj under it stays",
                        [](auto& d) { AddDoubleClick(d, 1, 8); }, 0, NumberedGlyph(0), false,
                        kCopyDialog},
        DoubleClickCase{"Ne: the question goes, Zaveď under it stays",
                        [](auto& d) {
                          d.AddKey(key::kEsc);
                          AddDoubleClick(d, 1, 38);
                        },
                        0, NumberedGlyph(0), false, kMenuBar},
        DoubleClickCase{"a help entry: carried out, the box before the grid under it stays",
                        [](auto& d) {
                          for (int k = 0; k < 5; ++k) d.AddKey(key::kCtrlRight);
                          d.AddKey(key::kF1);
                          AddDoubleClick(d, 18, 20);  // entry 5, I+Ctrl: invert
                        },
                        5, Inverted(5), true, kMenuBar},
        DoubleClickCase{"the open bar, off its items: closed, the grid under it stays",
                        [](auto& d) {
                          d.AddKey(key::kF10);
                          AddDoubleClick(d, GridRow(2), GridColumn(2));
                        },
                        0, NumberedGlyph(0), false, kMenuBar},
        DoubleClickCase{"the open bar: after the double-click time a click is new",
                        [](auto& d) {
                          d.AddKey(key::kF10);
                          d.AddClick(GridRow(2), GridColumn(2));
                          d.AddPause(services::kDoubleClickTicks + 1);
                          d.AddClick(GridRow(2), GridColumn(2));
                        },
                        0, WithPixel(0, 2, 0x20), true, kMenuBar},
        DoubleClickCase{"the open bar: a second click elsewhere is new",
                        [](auto& d) {
                          d.AddKey(key::kF10);
                          d.AddClick(GridRow(2), GridColumn(2));
                          d.AddClick(GridRow(3), GridColumn(2));
                        },
                        0, WithPixel(0, 3, 0x20), true, kMenuBar},
        DoubleClickCase{"Zaveď on the bar installs (what the case of Ne looks for)",
                        [](auto& d) {
                          for (int k = 0; k < 5; ++k) d.AddKey(key::kCtrlRight);
                          AddDoubleClick(d, 1, 38);
                        },
                        5, NumberedGlyph(5), false, kMenuBar, true},
        DoubleClickCase{"the box after the grid is no choice: two steps",
                        [](auto& d) { AddDoubleClick(d, 15, 50); }, 2, NumberedGlyph(2), false,
                        kMenuBar}));

}  // namespace
