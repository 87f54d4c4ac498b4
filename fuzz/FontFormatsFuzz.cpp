// The font-format readers over any bytes: gzip, PSF 1 and 2, BDF, GNU
// Unifont .hex, .CPI and raw fonts, each reader given every input (gzip data
// decompressed first, as console fonts arrive), and what a reader accepts put
// into code page 852, as the window's start-up font is.
//
// Invariants: a reader either returns a well-formed font or raises
// FormatError, never anything else; a well-formed font has 1..32 rows, whole
// glyphs, and no Unicode table or one entry per glyph; what the PSF 2 and raw
// writers make of a font read back as the same font (each glyph's characters
// in any order); gzip data decompressed and compressed again decompresses to
// the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/Cpi.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"
#include "fuzz/FuzzCheck.h"

namespace {

using fontformats::Font;
using fontformats::FormatError;

// Enough for every console font; keeps a decompression bomb from slowing
// the search.
constexpr std::size_t kMaxDecompressed = 1u << 20;

void CheckFont(const Font& font) {
  fuzz::Check(font.height >= 1 && font.height <= fontformats::kMaxGlyphHeight, "1..32 rows");
  fuzz::Check(font.bitmaps.size() % static_cast<std::size_t>(font.height) == 0, "whole glyphs");
  fuzz::Check(font.unicode.empty() || static_cast<int>(font.unicode.size()) == font.GlyphCount(),
              "one Unicode entry per glyph");
}

// The same glyphs, each showing the same characters; the order of one
// glyph's characters carries nothing (PSF 2 writes single characters before
// sequences, whatever order a file listed them in).
bool SameFont(const Font& a, const Font& b) {
  if (a.height != b.height || a.bitmaps != b.bitmaps || a.unicode.size() != b.unicode.size())
    return false;
  for (std::size_t glyph = 0; glyph < a.unicode.size(); ++glyph) {
    std::vector<std::u32string> left = a.unicode[glyph], right = b.unicode[glyph];
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    if (left != right) return false;
  }
  return true;
}

// The font in code page 852's order, when its characters are known.
void IntoCodePage852(const Font& font) {
  try {
    fontformats::CodePageFont cp = fontformats::ToCodePage(font, 852);
    CheckFont(cp.font);
    fuzz::Check(cp.font.GlyphCount() == 256, "a code-page font has 256 glyphs");
  } catch (const FormatError&) {
  }
}

void TryPsf(std::string_view bytes) {
  Font font;
  try {
    font = fontformats::ReadPsf(bytes);
  } catch (const FormatError&) {
    return;
  }
  CheckFont(font);
  fuzz::Check(SameFont(fontformats::ReadPsf(fontformats::WritePsf2(font)), font),
              "PSF 2 written and read again is the same font");
  IntoCodePage852(font);
}

void TryRaw(std::string_view bytes) {
  Font font;
  try {
    font = fontformats::ReadRawFont(bytes);
  } catch (const FormatError&) {
    return;
  }
  CheckFont(font);
  fuzz::Check(fontformats::WriteRawFont(font) == bytes, "a raw font written again is unchanged");
}

void TryBdf(std::string_view bytes) {
  try {
    Font font = fontformats::ReadBdf(bytes).font;
    CheckFont(font);
    IntoCodePage852(font);
  } catch (const FormatError&) {
  }
}

void TryHex(std::string_view bytes) {
  try {
    fontformats::HexFont hex = fontformats::ReadUnifontHex(bytes);
    if (hex.font.GlyphCount() > 0) {
      CheckFont(hex.font);
      fuzz::Check(hex.font.height == fontformats::kHexGlyphHeight, ".hex glyphs have 16 rows");
    }
    fuzz::Check(hex.wideGlyphsSkipped >= 0, "a count of skipped glyphs");
  } catch (const FormatError&) {
  }
}

void TryCpi(std::string_view bytes) {
  fontformats::CpiFile file;
  try {
    file = fontformats::ReadCpi(bytes);
  } catch (const FormatError&) {
    return;
  }
  for (const auto& page : file.codePages) {
    for (const auto& screenFont : page.fonts) {
      if (screenFont.width != 8) continue;
      fuzz::Check(screenFont.Bitmaps().size() ==
                      static_cast<std::size_t>(screenFont.glyphCount) * screenFont.height,
                  "a .CPI font holds its glyphs");
      try {
        CheckFont(fontformats::TakeCpiFont(file, page.codePage, screenFont.height));
      } catch (const FormatError&) {
      }
    }
  }
}

void TryEveryReader(std::string_view bytes) {
  TryPsf(bytes);
  TryRaw(bytes);
  TryBdf(bytes);
  TryHex(bytes);
  TryCpi(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (fontformats::IsGzip(bytes)) {
    std::string plain;
    try {
      plain = fontformats::Gunzip(bytes, kMaxDecompressed);
    } catch (const FormatError&) {
      return 0;
    }
    fuzz::Check(plain.size() <= kMaxDecompressed, "gzip output within its limit");
    fuzz::Check(fontformats::Gunzip(fontformats::Gzip(plain), kMaxDecompressed) == plain,
                "gzip round trip");
    TryEveryReader(plain);
    return 0;
  }
  TryEveryReader(bytes);
  return 0;
}
