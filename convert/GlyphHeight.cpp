/*
 * Copies the font and replaces just its height and its bitmaps, so that everything else it holds
 * carries over. The bitmaps are rebuilt glyph by glyph in the old order, which keeps glyph numbers
 * valid.
 */
#include "convert/GlyphHeight.h"

#include "fontformats/FormatError.h"

namespace convert {

fontformats::Font FitHeight(const fontformats::Font& font, int height, HeightFit fit) {
  // Past this and the next test, `height` is greater than the font's.
  if (height == font.height) return font;
  if (height < font.height) {
    throw fontformats::FormatError("the glyphs are " + std::to_string(font.height) +
                                   " rows high, more than the " + std::to_string(height) +
                                   " asked for; they are never cut");
  }
  if (fit == HeightFit::kScale && height % font.height != 0) {
    throw fontformats::FormatError("--scale makes " + std::to_string(font.height) +
                                   "-row glyphs only a whole multiple as high, not " +
                                   std::to_string(height) + " (use --pad)");
  }
  fontformats::Font taller = font;
  taller.height = height;
  taller.bitmaps.clear();
  taller.bitmaps.reserve(static_cast<std::size_t>(font.GlyphCount()) * height);
  // Rounds down: from 9 rows to 16 gives 3 blank rows above and 4 below.
  int top = (height - font.height) / 2;
  for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
    std::string_view rows = font.Glyph(glyph);
    if (fit == HeightFit::kScale) {
      // One char is one row of 8 pixels; from 8 rows to 16 each is written twice.
      for (char row : rows) taller.bitmaps.append(height / font.height, row);
    } else {
      taller.bitmaps.append(top, '\0');
      taller.bitmaps += rows;
      taller.bitmaps.append(height - font.height - top, '\0');
    }
  }
  return taller;
}

}  // namespace convert
