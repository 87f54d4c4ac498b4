// The real font collection: every font survives the editor untouched, shows
// its glyphs as they are stored, and copies whole into another font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Commands.h"
#include "app/MainScreen.h"
#include "tests/app/EditorSessionFixture.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace editor_test {
namespace {

class FontCollection : public ::testing::Test {
 protected:
  void SetUp() override { ZNAKOPIS_NEEDS(!realFonts_.Files().empty(), realFonts_.NoneText()); }
  testing_support::RealFonts realFonts_;
  const std::vector<std::filesystem::path>& fonts_ = realFonts_.Files();
};

TEST_F(FontCollection, EveryFontOpensUnchangedAndBoxZeroShowsEveryGlyphAsStored) {
  for (const auto& path : fonts_) {
    const std::string font = testing_support::ReadHostFile(path);
    EditorSession s(font, "REAL.FON");
    app::SetUpEditor(s.ed);
    for (int code = 0; code < 256; ++code) {
      s.ed.CurrentCode = code;
      app::SelectGlyph(s.ed);
      ASSERT_EQ(s.BoxGlyph(0), GlyphAt(font, code)) << path << " code " << code;
    }
    s.ed.font.Close();
    ASSERT_EQ(s.File(), font) << path;
  }
}

TEST_F(FontCollection, FullRotationsThenAMoveLeaveEveryFileByteIdentical) {
  for (const auto& path : fonts_) {
    const std::string font = testing_support::ReadHostFile(path);
    EditorSession s(font, "REAL.FON");
    // Code 'A' by F9: eight rotations left; then code 'B': sixteen rotations up; then move on.
    s.Keys({key::kF9, key::Char('A'), key::kEnter});
    for (int i = 0; i < 8; ++i) s.Keys({key::kCtrlHome});
    s.Keys({key::kCtrlRight});
    for (int i = 0; i < 16; ++i) s.Keys({key::kCtrlPgUp});
    s.Keys({key::kCtrlRight});
    EXPECT_FALSE(s.Run());
    s.ed.font.Close();
    ASSERT_EQ(s.File(), font) << path;
  }
}

TEST_F(FontCollection, CopyingAll256GlyphsFromAnotherFontGivesAnIdenticalFile) {
  // Pairs of neighbouring fonts: the second is copied whole into the first.
  for (std::size_t i = 0; i + 1 < fonts_.size(); i += 25) {
    const std::string target = testing_support::ReadHostFile(fonts_[i]);
    const std::string source = testing_support::ReadHostFile(fonts_[i + 1]);
    EditorSession s(target, "TARGET.FON");
    testing_support::WriteHostFile(s.w.HostPath("SOURCE.FON"), source);
    app::SetUpEditor(s.ed);
    s.ed.CopySourceName = "SOURCE.FON";
    // Right to the count field, 256, Down to the code field, 0, Down twice
    // round to "Zkopíruj", Enter.
    s.Keys({key::kRight, key::Char('2'), key::Char('5'), key::Char('6'), key::kDown, key::Char('0'),
            key::kDown, key::kDown, key::kEnter});
    app::CopyCharacters(s.ed);
    s.ed.font.Close();
    ASSERT_EQ(s.File(), source) << fonts_[i + 1] << " into " << fonts_[i];
  }
}

}  // namespace
}  // namespace editor_test
