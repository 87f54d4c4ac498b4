// Installing through the editor's menu: after "Zaveď", a glyph edited in the
// font file shows on every place of the screen that holds its code, strip and
// texts included.
#include <gtest/gtest.h>

#include <vector>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/VgaPalette.h"
#include "platform/machine/Errors.h"
#include "tests/platform/display/window/WindowTestSupport.h"
#include "tests/support/TestWorld.h"

namespace {

namespace key = platform::keys::key;

TEST(InstallThroughMenu, AnEditedGlyphShowsWhereverItsCodeStands) {
  testing_support::TestWorld w;
  const std::string font = window_test::DistinctFont();
  testing_support::WriteHostFile(w.HostPath("T.FON"), font);
  textui::Toolkit ui{w.pc, "", ""};
  app::EditorState ed{ui};
  ed.font.Open(w.pc, "T.FON");
  ed.FontFileName = "T.FON";
  w.pc.GetConsole().SelectPages(1, 1);

  // Code 'o' (it stands in "Kopie", "Konec", "Fontový soubor" and the strip):
  // clear its glyph, set the top-left pixel, then F10 and Z for "Zaveď".
  const std::uint8_t code = 'o';
  w.display.AddKey(key::kF9);
  w.display.AddKey(key::Char(code));
  w.display.AddKey(key::kEnter);
  w.display.AddKey(key::Ctrl('R'));
  w.display.AddKey(key::Char('1'));
  w.display.AddKey(key::kF10);
  w.display.AddKey(key::Char('Z'));
  try {
    app::RunEditor(ed);
  } catch (const platform::machine::ScriptEnded&) {
  }

  std::array<std::uint8_t, 16> edited{};
  edited[0] = 0x80;
  const platform::display::ScreenState screen = platform::display::CaptureScreen(w.pc);
  std::vector<std::uint8_t> numbers(platform::display::kPictureWidth *
                                    platform::display::kPictureHeight);
  platform::display::RenderScreen(screen, {.cursorOn = false, .textOn = true}, numbers);
  std::vector<std::uint32_t> pixels(numbers.size());
  platform::display::ApplyVgaPalette(numbers, pixels);

  int places = 0;
  for (int row = 0; row < platform::machine::kScreenRows; ++row) {
    for (int column = 0; column < platform::machine::kScreenColumns; ++column) {
      const std::size_t cell = (row * platform::machine::kScreenColumns + column) * 2;
      if (screen.cells[cell] != code) continue;
      ++places;
      const std::uint8_t attribute = screen.cells[cell + 1];
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
          const std::uint32_t shown =
              pixels[(row * 16 + y) * platform::display::kPictureWidth + column * 9 + x];
          ASSERT_EQ(shown, window_test::VgaPixel(edited.data(), code, attribute, x, y))
              << "row " << row + 1 << " column " << column + 1;
        }
      }
    }
  }
  EXPECT_GE(places, 4);
  // Every other code still shows the font as it was.
  EXPECT_EQ(w.pc.FontMemory()['K' * 32], static_cast<std::uint8_t>(font['K' * 16]));
}

}  // namespace
