// DOS code-page information files (.CPI): the screen fonts of several code
// pages, each in several heights. Read are MS-DOS's and FreeDOS's "FONT"
// layout, Windows NT's "FONT.NT" (offsets relative to each code page) and
// DR-DOS's "DRFONT" (glyphs shared between code pages through index
// tables), and the single code-page entries that Linux's console-data ships
// as .cp files.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fontformats/Font.h"

namespace fontformats {

// The glyphs of the code pages that share one font header are read once
// and shared between them.
struct CpiScreenFont {
  int height = 0;
  int width = 0;
  int glyphCount = 0;
  std::shared_ptr<const std::string> glyphs;  // glyphCount * height bytes, when width is 8

  std::string_view Bitmaps() const {
    return glyphs ? std::string_view(*glyphs) : std::string_view();
  }
};

// The most glyph bytes one file may hold, shared fonts counted once: as
// much as the largest input (Gzip.h's kMaxFontFileBytes) holds, and many
// times what any DOS or Windows file has.
inline constexpr std::size_t kMaxCpiGlyphBytes = 32u << 20;

struct CpiCodePage {
  int codePage = 0;
  std::string device;  // "EGA", "LCD", a printer's name
  bool isScreen = true;
  std::vector<CpiScreenFont> fonts;
};

struct CpiFile {
  std::string layout;  // "FONT", "FONT.NT", "DRFONT" or "code page entry"
  std::vector<CpiCodePage> codePages;
};

// True for the start of a .CPI file in one of the layouts above (a bare
// code-page entry is recognised by its structure, so `bytes` must be whole).
bool LooksLikeCpi(std::string_view bytes);

// Every code page and font of the file; FormatError when an offset or a
// length points outside it, the structures do not fit together, or the
// glyphs would take more than kMaxCpiGlyphBytes.
CpiFile ReadCpi(std::string_view bytes);

// The 8-pixel-wide font of `height` rows for `codePage`, with codePage set;
// FormatError listing what the file holds when it has no such font, and
// when the font has fewer than the 256 glyphs of a code page.
Font TakeCpiFont(const CpiFile& file, int codePage, int height);

}  // namespace fontformats
