// Raw fonts: 256 glyphs of 8 pixels by 1..32 rows, nothing else, as DOS
// keeps them (.FON, .F16, .F14, .F08). The height follows from the size.
#pragma once

#include <string>
#include <string_view>

#include "fontformats/Font.h"

namespace fontformats {

inline constexpr int kRawGlyphCount = 256;

// True when `size` is that of a raw font (256 times 1..32 bytes).
bool IsRawFontSize(std::size_t size);

// The font in `bytes`, its code page left unset; FormatError when the size
// is no raw font's.
Font ReadRawFont(std::string_view bytes);

// The first 256 glyphs of `font`; FormatError when it has fewer.
std::string WriteRawFont(const Font& font);

}  // namespace fontformats
