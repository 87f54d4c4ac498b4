// Decoding an input file into a font: uncompressing it, recognising its
// format, and for a code-page file choosing one of its fonts.
//
// Call DecodeInput on the file's bytes first; ChooseFont then gives the one
// font to convert, and Describe in FontListing.h what --list prints.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/Options.h"
#include "fontformats/Cpi.h"
#include "fontformats/Font.h"
#include "fontformats/FontFormats.h"

namespace convert {

// The code page a raw font is taken to follow, and a Unicode font is put in,
// unless --codepage says otherwise: the editor's texts are CP852.
inline constexpr int kDefaultCodePage = 852;

// What the format's reader made of the file, and which format it is.
struct DecodedInput : fontformats::DecodedFont {
  const fontformats::FontFormat* format = nullptr;
  bool gzip = false;
};

// ConvertError naming `path` when the bytes are no font the converter reads,
// or are damaged.
DecodedInput DecodeInput(const std::string& path, std::string_view fileBytes);

// Why a font of an unknown character set needs --codepage, listing the code
// pages the program knows.
std::string UnknownCharsetReason(const std::string& charset);

// Whether nothing says which characters the font's glyphs show: no Unicode
// table, and fewer glyphs than the 256 of a code page (ChooseFont takes 256
// or more to follow one), nor a code page of its own.
bool CharactersUnknown(const fontformats::Font& font);

// Why, for a font whose characters are unknown: "1 glyph and no Unicode
// table: fewer than the 256 of a code page, so which characters they show
// is unknown".
std::string UnknownCharactersReason(const fontformats::Font& font);

// The font to convert: a code-page file's font of --cpi-page and --cpi-size
// (by default the code page of --codepage when the file has it, else its
// first; 16 rows when it has them, else its tallest); a raw font, or a PSF
// font without a Unicode table, taken to follow --codepage (default 852).
// ConvertError naming `path` when the file holds no such font.
fontformats::Font ChooseFont(const std::string& path, const DecodedInput& input,
                             const Options& options);

}  // namespace convert
