// Fonts for the format tests: synthetic glyphs whose every row differs, and
// the real fonts of the shared collection and of Debian's console packages.
#pragma once

#include <cstdio>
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

// A byte as two hex digits, as BDF and .hex rows spell it.
inline std::string HexByte(char byte) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(byte));
  return hex;
}

// `bdf` with a glyph of the given code, every row `row`, before ENDFONT.
inline std::string WithGlyph(std::string bdf, int encoding, char row) {
  std::string glyph = "STARTCHAR extra\nENCODING " + std::to_string(encoding) +
                      "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n";
  for (int r = 0; r < 16; ++r) glyph += HexByte(row) + "\n";
  glyph += "ENDCHAR\n";
  return bdf.insert(bdf.rfind("ENDFONT"), glyph);
}

// A .hex line for `code` whose every row is `row`, 8 pixels wide or, with
// 64 digits, 16.
inline std::string HexLine(const char* code, char row, int digits = 32) {
  std::string line = std::string(code) + ":";
  for (int d = 0; d < digits; d += 2) line += HexByte(row);
  return line + "\n";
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
