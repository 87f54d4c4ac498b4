#include <cstdio>
#include <utility>
#include <vector>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

std::string Printf(const char* format, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// X11 font names allow neither hyphens nor quotes inside a field.
std::string FieldOf(std::string_view name) {
  std::string field;
  for (char c : name) field += (c == '-' || c == '"' || c < ' ') ? '_' : c;
  return field.empty() ? "font" : field;
}

// The glyphs to write, each with its code (-1: unencoded), and the
// character set that numbers them.
struct Numbering {
  std::string registry, encoding;
  std::vector<std::pair<int, int>> glyphs;  // (code, glyph)
};

// A code-page font in its byte order; a Unicode font one glyph per
// character of its table. Glyphs that get no code either way (past 256 in a
// code-page font, without a character of their own in a Unicode font) are
// kept, unencoded, after the others.
Numbering NumberGlyphs(const Font& font) {
  Numbering numbering;
  std::vector<bool> numbered(static_cast<std::size_t>(font.GlyphCount()), false);
  if (font.codePage) {
    numbering.registry = "IBM";
    numbering.encoding = "CP" + std::to_string(*font.codePage);
    for (int byte = 0; byte < 256 && byte < font.GlyphCount(); ++byte)
      numbering.glyphs.emplace_back(byte, byte);
  } else if (font.HasUnicodeTable()) {
    numbering.registry = "ISO10646";
    numbering.encoding = "1";
    for (auto [c, glyph] : CharacterGlyphs(font))
      numbering.glyphs.emplace_back(static_cast<int>(c), glyph);
  } else {
    throw FormatError("the font has neither a code page nor a Unicode table to number its glyphs");
  }
  for (auto [code, glyph] : numbering.glyphs) numbered[static_cast<std::size_t>(glyph)] = true;
  for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
    if (!numbered[static_cast<std::size_t>(glyph)]) numbering.glyphs.emplace_back(-1, glyph);
  }
  return numbering;
}

// Everything before the glyphs: the font's name, cell and properties.
std::string Header(const Font& font, std::string_view name, const Numbering& numbering,
                   int descent) {
  std::string field = FieldOf(name);
  std::string charset = numbering.registry + "-" + numbering.encoding;
  std::string out = "STARTFONT 2.1\n";
  out += "FONT -znakopis-" + field + "-medium-r-normal--" + std::to_string(font.height) + "-" +
         std::to_string(font.height * 10) + "-75-75-c-80-" + charset + "\n";
  out += Printf("SIZE %d 75 75\n", font.height);
  out += Printf("FONTBOUNDINGBOX 8 %d 0 %d\n", font.height, -descent);
  out += "STARTPROPERTIES 8\n";
  out += "FAMILY_NAME \"" + field + "\"\n";
  out += Printf("PIXEL_SIZE %d\n", font.height);
  // In tenths of a pixel, as in the font's name; console-setup's bdf2psf
  // takes the glyph width from it.
  out += "AVERAGE_WIDTH 80\n";
  out += Printf("FONT_ASCENT %d\n", font.height - descent);
  out += Printf("FONT_DESCENT %d\n", descent);
  out += "SPACING \"C\"\n";
  out += "CHARSET_REGISTRY \"" + numbering.registry + "\"\n";
  out += "CHARSET_ENCODING \"" + numbering.encoding + "\"\n";
  out += "ENDPROPERTIES\n";
  out += Printf("CHARS %d\n", static_cast<int>(numbering.glyphs.size()));
  return out;
}

// An unencoded glyph is named by its place among the unencoded ones, so
// that the same glyphs always give the same file.
std::string GlyphName(const Font& font, int code, int& unencoded) {
  if (code < 0) return Printf("G%d", unencoded++);
  return font.codePage ? Printf("C%02X", code) : Printf("U+%04X", code);
}

}  // namespace

std::string WriteBdf(const Font& font, std::string_view name) {
  if (font.height < 1 || font.height > kMaxGlyphHeight || font.GlyphCount() == 0)
    throw FormatError("no glyphs to write");
  Numbering numbering = NumberGlyphs(font);
  // The VGA puts a 16-row glyph's baseline under row 12: a quarter descends.
  int descent = font.height / 4;
  std::string out = Header(font, name, numbering, descent);
  // Scalable width: 8 pixels at a point size of the glyph height, in
  // thousandths of the size.
  int swidth = 8 * 1000 / font.height;
  int unencoded = 0;
  for (auto [code, glyph] : numbering.glyphs) {
    out += "STARTCHAR " + GlyphName(font, code, unencoded) + "\n";
    out += Printf("ENCODING %d\n", code);
    out += Printf("SWIDTH %d 0\n", swidth);
    out += "DWIDTH 8 0\n";
    out += Printf("BBX 8 %d 0 %d\n", font.height, -descent);
    out += "BITMAP\n";
    for (char row : font.Glyph(glyph)) out += Printf("%02X\n", static_cast<unsigned char>(row));
    out += "ENDCHAR\n";
  }
  out += "ENDFONT\n";
  return out;
}

}  // namespace fontformats
