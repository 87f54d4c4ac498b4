// Linux console fonts in the PSF formats (version 1 and 2), as the kbd and
// console-setup packages install them, gzip-compressed or plain.
//
// Only what the start-up font needs is kept: the glyph bitmaps and, from the
// font's Unicode table, which glyph shows which single character (sequences of
// combining characters are skipped). A glyph's first character is the one it
// was drawn for; the characters listed after it are stand-ins the font offers
// for want of a better glyph (console-setup's VGA fonts, for one, show the
// double box lines with their single-line glyphs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::display::window {

struct PsfFont {
  int width = 0;
  int height = 0;
  int glyphCount = 0;
  int bytesPerGlyph = 0;  // height * bytes per row
  std::string bitmaps;    // glyphCount * bytesPerGlyph bytes, rows top first, bit 7 leftmost
  std::unordered_map<char32_t, int> glyphOf;       // character -> first glyph listing it
  std::unordered_map<char32_t, int> drawnGlyphOf;  // character -> glyph listing it first

  bool HasUnicodeTable() const { return !glyphOf.empty(); }
  std::string_view Glyph(int index) const {
    return std::string_view(bitmaps).substr(static_cast<std::size_t>(index) * bytesPerGlyph,
                                            bytesPerGlyph);
  }
  // The glyph showing c, when the Unicode table lists it.
  std::optional<std::string_view> GlyphFor(char32_t c) const;
  // The glyph drawn for c, when the Unicode table lists c first on one.
  std::optional<std::string_view> DrawnGlyphFor(char32_t c) const;
};

// Parses the bytes of a PSF file; FatalError (naming `source`) when they are
// not a well-formed PSF 1 or 2 font.
PsfFont ParsePsf(std::string_view bytes, const std::string& source);

// Reads a PSF file, uncompressing it when it is gzip data; FatalError when it
// cannot be read or parsed.
PsfFont ReadPsfFile(const std::string& path);

}  // namespace platform::display::window
