// Reading one Linux console font file (PSF 1 or 2, gzip-compressed or plain)
// for the start-up font, through the font-formats library.
//
// The returned font owns its glyphs and its Unicode table. Sequences of
// combining characters stay in the table; the start-up font looks at single
// characters only. A glyph's first character is the one it was drawn for;
// the characters listed after it are stand-ins the font offers for want of a
// better glyph (console-setup's VGA fonts, for one, show the double box lines
// with their single-line glyphs).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fontformats/CharacterIndex.h"
#include "fontformats/Font.h"

namespace platform::display {

// The font in the file at `path`; FatalError naming the file when it cannot
// be read, or is no well-formed PSF font 8 pixels wide.
fontformats::Font ReadConsoleFontFile(const std::string& path);

// A console font with the lookup of which glyph shows which single
// character; it owns the font.
class ConsoleFontGlyphs {
 public:
  explicit ConsoleFontGlyphs(fontformats::Font font);

  const fontformats::Font& Font() const { return font_; }

  // The glyph showing c, when the Unicode table lists it.
  std::optional<std::string_view> GlyphFor(char32_t c) const;
  // The glyph drawn for c, when the Unicode table lists c first on one.
  std::optional<std::string_view> DrawnGlyphFor(char32_t c) const;

 private:
  fontformats::Font font_;
  fontformats::CharacterIndex index_;
};

}  // namespace platform::display
