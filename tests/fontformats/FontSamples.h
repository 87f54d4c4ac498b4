// Fonts for the format tests: synthetic glyphs whose every row differs, and
// the real fonts of the shared collection and of Debian's console packages.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "fontformats/Bdf.h"
#include "fontformats/Font.h"

namespace fontformats_testing {

// 256 glyphs of `height` rows, no two glyphs alike.
inline fontformats::Font PatternFont(int height, int glyphs = 256) {
  fontformats::Font font;
  font.height = height;
  for (int g = 0; g < glyphs; ++g) {
    for (int row = 0; row < height; ++row) {
      font.bitmaps += static_cast<char>((g * 7 + row * 31 + (g >> 8) * 3 + 1) ^ (row == 0 ? g : 0));
    }
  }
  return font;
}

// PatternFont(16) as a BDF font of code page 852, and the two property
// lines that name its character set.
inline const std::string kCp852Charset = "CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP852\"\n";
inline std::string PatternBdf() {
  fontformats::Font font = PatternFont(16);
  font.codePage = 852;
  return fontformats::WriteBdf(font, "test");
}

// Every file under `root` whose name ends with `suffix`, sorted.
inline std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& root,
                                                          const std::string& suffix) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  if (!std::filesystem::is_directory(root, error)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline const std::filesystem::path kConsoleFonts = "/usr/share/consolefonts";

}  // namespace fontformats_testing
