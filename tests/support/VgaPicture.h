// What a VGA shows, computed independently of the renderer: a font whose
// glyphs all differ, and the pixel a VGA shows for a cell. Used by the tests
// of every display that draws the screen as pixels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/VgaPalette.h"

namespace vga_picture {

// 256 glyphs of 16 rows, each code with its own pattern, many rows with the
// rightmost pixel set (so the ninth column shows its rule).
inline std::string DistinctFont() {
  std::string font(4096, '\0');
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row) {
      font[code * 16 + row] = static_cast<char>((code * 37 + row * 11 + (code >> 3) * row) ^ row);
    }
  }
  return font;
}

// What a VGA shows at pixel (x, y) of a 9x16 cell holding code with the given
// attribute and glyph rows, in the visible half of the blink.
inline std::uint32_t VgaPixel(const std::uint8_t* glyph, std::uint8_t code, std::uint8_t attribute,
                              int x, int y) {
  bool lit;
  if (x < 8) {
    lit = (glyph[y] >> (7 - x)) & 1;
  } else {
    lit = code >= 0xC0 && code <= 0xDF && (glyph[y] & 1);
  }
  return platform::display::kVgaPalette[lit ? attribute & 0x0F : (attribute >> 4) & 0x07];
}

}  // namespace vga_picture
