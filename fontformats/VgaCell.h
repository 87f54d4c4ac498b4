// The cell in which a VGA text screen shows a glyph: the glyph's 8 pixel
// columns and a ninth, which the adapter fills from the eighth for the
// line-drawing codes C0h..DFh, so that their lines join across cells, and
// leaves blank for every other code.
//
// Constants and pure functions; the screen's picture and the converter's
// glyph sheets both draw their cells by them.
#pragma once

#include <cstdint>

namespace fontformats {

inline constexpr int kVgaCellWidth = 9;

// True when the ninth column of `code`'s cell repeats the glyph's eighth.
constexpr bool RepeatsEighthColumn(int code) {
  return code >= 0xC0 && code <= 0xDF;
}

// Whether pixel `x` (0..8, left to right) of a cell showing a glyph row
// `rowBits` (bit 7 leftmost) of `code` is lit.
constexpr bool CellPixelLit(int code, std::uint8_t rowBits, int x) {
  if (x < 8) return (rowBits & (0x80 >> x)) != 0;
  return RepeatsEighthColumn(code) && (rowBits & 0x01) != 0;
}

}  // namespace fontformats
