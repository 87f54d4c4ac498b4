// Linux console fonts in the PSF formats, version 1 (kbd's original) and
// version 2, with or without a Unicode table. Compression is the caller's
// business (see Gzip.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fontformats/Font.h"

namespace fontformats {

// The characters and sequences a Unicode table may list in all: sixteen for
// each of the most glyphs a PSF 2 file may have, far more than any real
// font lists (a few thousand), and few enough that a small compressed file
// of one repeated character cannot fill memory.
inline constexpr std::size_t kMaxUnicodeTableEntries = std::size_t{1} << 20;

bool IsPsf1(std::string_view bytes);
bool IsPsf2(std::string_view bytes);

// The font in uncompressed PSF 1 or 2 bytes, with its Unicode table when it
// has one; FormatError when the header, the glyphs or the table are damaged
// or cut short, when the table lists more than kMaxUnicodeTableEntries, or
// when the glyphs are not 8 pixels wide.
Font ReadPsf(std::string_view bytes);

// PSF 2, any number of glyphs; a Unicode table when the font has one.
std::string WritePsf2(const Font& font);

// PSF 1: 256 or 512 glyphs, table characters up to U+FFFF; FormatError
// otherwise.
std::string WritePsf1(const Font& font);

}  // namespace fontformats
