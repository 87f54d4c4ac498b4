// The picture of a font as a VGA text screen shows it: each glyph in a VGA
// cell (fontformats/VgaCell.h), 9 pixels wide.
//
// Pure drawing into a grey-scale image; PngFile.h encodes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fontformats/Font.h"
#include "fontformats/VgaCell.h"

namespace convert {

inline constexpr int kCellWidth = fontformats::kVgaCellWidth;
inline constexpr std::uint8_t kInk = 0x00;
inline constexpr std::uint8_t kPaper = 0xFF;
// The largest picture drawn: PNG readers take 2^31 - 1 pixels a side, and
// 2^26 pixels are 64 MiB of grey, a screen shot of a wall of monitors.
inline constexpr std::uint64_t kMaxSheetSide = 1u << 20;
inline constexpr std::uint64_t kMaxSheetPixels = 1u << 26;
// A place in a text line that shows no glyph.
inline constexpr int kBlankCell = -1;

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row after row, one byte a pixel

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct SheetSize {
  int width = 0, height = 0;
};

// The pixels of the sheet below of glyphs `fontHeight` rows high, with
// `lines` lines of text of `columns` cells at most; FormatError when that is
// more than kMaxSheetSide a side or kMaxSheetPixels in all, or no sheet at
// all (a zoom below 1, a height outside 1..32).
SheetSize MeasureSheet(int fontHeight, std::size_t columns, std::size_t lines, int zoom);

// The 256 glyphs of `font` (in its code page's order) as a 16 by 16 grid of
// cells, glyph n in row n / 16 and column n % 16; under it, after one empty
// row of cells, each line of `text` (bytes of the font, or kBlankCell), one
// row of cells a line. Every pixel becomes `zoom` by `zoom` pixels. The
// font has at least 256 glyphs; the picture is as wide as the grid or the
// longest line. FormatError, before anything is drawn, when the picture
// would be larger than kMaxSheetSide a side or kMaxSheetPixels in all.
GrayImage DrawSheet(const fontformats::Font& font, const std::vector<std::vector<int>>& text,
                    int zoom);

}  // namespace convert
