/*
 * Reads and writes headerless fonts, where the size alone gives the height: 4096 bytes / 256
 * glyphs = 16 rows. Reading copies the bytes unchanged as the bitmaps and sets no Unicode table.
 */
#include "fontformats/RawFont.h"

#include "fontformats/FormatError.h"

namespace fontformats {

bool IsRawFontSize(std::size_t size) {
  return size > 0 && size % kRawGlyphCount == 0 && size / kRawGlyphCount <= kMaxGlyphHeight;
}

Font ReadRawFont(std::string_view bytes) {
  if (!IsRawFontSize(bytes.size())) {
    throw FormatError("size " + std::to_string(bytes.size()) +
                      " bytes is no raw font's (256 glyphs of 1 to 32 rows: 256, 512, ... 8192)");
  }
  Font font;
  font.height = static_cast<int>(bytes.size() / kRawGlyphCount);
  font.bitmaps = std::string(bytes);
  return font;
}

std::string WriteRawFont(const Font& font) {
  if (font.GlyphCount() < kRawGlyphCount) {
    throw FormatError("a raw font needs 256 glyphs; this one has " +
                      std::to_string(font.GlyphCount()));
  }
  // Bitmaps lie glyph after glyph, one byte per row, so the first 256 are a plain prefix.
  return font.bitmaps.substr(0, static_cast<std::size_t>(kRawGlyphCount) * font.height);
}

}  // namespace fontformats
