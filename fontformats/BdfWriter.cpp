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

}  // namespace

std::string WriteBdf(const Font& font, std::string_view name) {
  if (font.height < 1 || font.height > kMaxGlyphHeight || font.GlyphCount() == 0)
    throw FormatError("no glyphs to write");
  // (code, glyph) for every glyph written.
  std::vector<std::pair<int, int>> glyphs;
  std::string registry, encoding;
  if (font.codePage) {
    registry = "IBM";
    encoding = "CP" + std::to_string(*font.codePage);
    for (int byte = 0; byte < 256 && byte < font.GlyphCount(); ++byte)
      glyphs.emplace_back(byte, byte);
  } else if (font.HasUnicodeTable()) {
    registry = "ISO10646";
    encoding = "1";
    for (auto [c, glyph] : CharacterGlyphs(font)) glyphs.emplace_back(static_cast<int>(c), glyph);
  } else {
    throw FormatError("the font has neither a code page nor a Unicode table to number its glyphs");
  }
  // The VGA puts a 16-row glyph's baseline under row 12: a quarter descends.
  int descent = font.height / 4;
  int ascent = font.height - descent;
  std::string field = FieldOf(name);
  std::string out = "STARTFONT 2.1\n";
  out += "FONT -znakopis-" + field + "-medium-r-normal--" + std::to_string(font.height) + "-" +
         std::to_string(font.height * 10) + "-75-75-c-80-" + registry + "-" + encoding + "\n";
  out += Printf("SIZE %d 75 75\n", font.height);
  out += Printf("FONTBOUNDINGBOX 8 %d 0 %d\n", font.height, -descent);
  out += "STARTPROPERTIES 8\n";
  out += "FAMILY_NAME \"" + field + "\"\n";
  out += Printf("PIXEL_SIZE %d\n", font.height);
  // In tenths of a pixel, as in the font's name; console-setup's bdf2psf
  // takes the glyph width from it.
  out += "AVERAGE_WIDTH 80\n";
  out += Printf("FONT_ASCENT %d\n", ascent);
  out += Printf("FONT_DESCENT %d\n", descent);
  out += "SPACING \"C\"\n";
  out += "CHARSET_REGISTRY \"" + registry + "\"\n";
  out += "CHARSET_ENCODING \"" + encoding + "\"\n";
  out += "ENDPROPERTIES\n";
  out += Printf("CHARS %d\n", static_cast<int>(glyphs.size()));
  // Scalable width: 8 pixels at a point size of the glyph height, in
  // thousandths of the size.
  int swidth = 8 * 1000 / font.height;
  for (auto [code, glyph] : glyphs) {
    out += font.codePage ? Printf("STARTCHAR C%02X\n", code) : Printf("STARTCHAR U+%04X\n", code);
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
