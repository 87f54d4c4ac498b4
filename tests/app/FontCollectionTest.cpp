// The real font collection: every font survives the editor untouched, shows
// its glyphs as they are stored, and copies whole into another font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/Commands.h"
#include "app/MainScreen.h"
#include "tests/app/EditorSessionFixture.h"

namespace editor_test {
namespace {

std::vector<std::filesystem::path> CollectionFonts() {
  std::vector<std::filesystem::path> fonts;
  std::error_code error;
  std::filesystem::path root(ZNAKOPIS_SHARED_FONTS);
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && it->file_size() == app::kFontBytes) fonts.push_back(it->path());
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

class FontCollection : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts_ = CollectionFonts();
    if (fonts_.empty()) GTEST_SKIP() << "no shared fonts at " << ZNAKOPIS_SHARED_FONTS;
  }
  std::vector<std::filesystem::path> fonts_;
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
