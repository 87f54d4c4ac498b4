// The font-format readers of the table of formats over any bytes, each
// reader given every input (gzip data decompressed first, as console fonts
// arrive); what a reader accepts written by every writer, and put into code
// page 852, as the window's start-up font is.
//
// Invariants: a reader either returns a well-formed font or raises
// FormatError, never anything else; a well-formed font has 1..32 rows, whole
// glyphs, no Unicode table or one entry per glyph, no character that is a
// surrogate or past U+10FFFF, and no more glyph bytes than its input could
// describe (a .CPI file: kMaxCpiGlyphBytes, shared fonts counted once); a
// PSF font's table lists at most kMaxUnicodeTableEntries characters and
// sequences; a Unicode BDF or .hex font shows each character on one glyph
// (a second glyph for a code is left out); a BDF font of a character set without a table has
// neither a code page nor a Unicode table, one with a code page has a known one; a picture sheet of
// any size asked for is refused or within its bounds; what the PSF 2 and raw writers make of a font
// read back as the same font (each glyph's characters in any order); what any writer makes reads
// back, and written again gives the same bytes; gzip data decompressed and compressed again
// decompresses to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codepages/CodePages.h"
#include "convert/GlyphSheet.h"
#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/Cpi.h"
#include "fontformats/FontFormats.h"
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

// The glyph bytes a font read from `inputBytes` may have: a glyph row
// takes at least one byte of input in every format but a code-page BDF,
// which fills up 256 glyphs.
std::size_t MostGlyphBytes(std::size_t inputBytes) {
  return 2 * inputBytes + 256u * fontformats::kMaxGlyphHeight;
}

void CheckFont(const Font& font, std::size_t inputBytes) {
  fuzz::Check(font.height >= 1 && font.height <= fontformats::kMaxGlyphHeight, "1..32 rows");
  fuzz::Check(font.bitmaps.size() % static_cast<std::size_t>(font.height) == 0, "whole glyphs");
  fuzz::Check(font.unicode.empty() || static_cast<int>(font.unicode.size()) == font.GlyphCount(),
              "one Unicode entry per glyph");
  fuzz::Check(font.bitmaps.size() <= MostGlyphBytes(inputBytes), "a font within its input");
  for (const auto& entry : font.unicode) {
    for (const std::u32string& s : entry) {
      for (char32_t c : s) {
        fuzz::Check(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF), "characters only");
      }
    }
  }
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
    CheckFont(cp.font, 0);
    fuzz::Check(cp.font.GlyphCount() == 256, "a code-page font has 256 glyphs");
  } catch (const FormatError&) {
  }
}

// What a PSF table lists, counted as its reader bounds it: each single
// character, and each sequence's start and characters.
std::size_t TableEntries(const Font& font) {
  std::size_t entries = 0;
  for (const auto& entry : font.unicode) {
    for (const std::u32string& s : entry) entries += s.size() == 1 ? 1 : 1 + s.size();
  }
  return entries;
}

// What the PSF and raw readers give is what their writers wrote.
void CheckExactRoundTrip(const fontformats::FontFormat& format, std::string_view bytes,
                         const Font& font) {
  if (format.name == "PSF") {
    fuzz::Check(TableEntries(font) <= fontformats::kMaxUnicodeTableEntries,
                "a PSF table within its bound");
    fuzz::Check(SameFont(fontformats::ReadPsf(fontformats::WritePsf2(font)), font),
                "PSF 2 written and read again is the same font");
  }
  if (format.name == "raw font") {
    fuzz::Check(fontformats::WriteRawFont(font) == bytes, "a raw font written again is unchanged");
  }
  if (format.name == "GNU Unifont .hex") {
    fuzz::Check(font.height == fontformats::kHexGlyphHeight, ".hex glyphs have 16 rows");
  }
  if ((format.name == "GNU Unifont .hex" || format.name == "BDF") && font.HasUnicodeTable()) {
    std::set<char32_t> shown;
    for (const auto& entry : font.unicode) {
      for (const std::u32string& s : entry)
        fuzz::Check(shown.insert(s[0]).second, "one glyph for each code");
    }
  }
}

// The font written by every writer of the table that takes it: its reader
// reads it back, and writing that again gives the same bytes (when the
// format can say everything it needs to be written again).
void CheckEveryWriter(const Font& font) {
  for (const fontformats::FontFormat& format : fontformats::AllFormats()) {
    if (!format.write || !format.read) continue;
    std::string once;
    try {
      once = format.write(font, {});
    } catch (const FormatError&) {
      continue;
    }
    fontformats::DecodedFont back = format.read(once);  // a FormatError here is a failure
    fuzz::Check(back.font.has_value(), "a written font reads back as a font");
    CheckFont(*back.font, once.size());
    try {
      fuzz::Check(format.write(*back.font, {}) == once,
                  "written, read back and written again: the same bytes");
    } catch (const FormatError&) {
      // what was read back lacks what the writer needs (a code page the
      // program has no table for)
    }
  }
}

void CheckCpi(const fontformats::CpiFile& file) {
  std::set<const std::string*> distinct;
  std::size_t glyphBytes = 0;
  for (const auto& page : file.codePages) {
    for (const auto& screenFont : page.fonts) {
      if (screenFont.glyphs && distinct.insert(screenFont.glyphs.get()).second)
        glyphBytes += screenFont.glyphs->size();
      fuzz::Check(glyphBytes <= fontformats::kMaxCpiGlyphBytes, "a .CPI file within its bound");
      if (screenFont.width != 8) continue;
      fuzz::Check(screenFont.Bitmaps().size() ==
                      static_cast<std::size_t>(screenFont.glyphCount) * screenFont.height,
                  "a .CPI font holds its glyphs");
      try {
        CheckFont(fontformats::TakeCpiFont(file, page.codePage, screenFont.height),
                  fontformats::kMaxCpiGlyphBytes);
      } catch (const FormatError&) {
      }
    }
  }
}

// One reader of the table on the bytes, whatever their content.
void TryReader(const fontformats::FontFormat& format, std::string_view bytes) {
  fontformats::DecodedFont decoded;
  try {
    decoded = format.read(bytes);
  } catch (const FormatError&) {
    return;
  }
  fuzz::Check(decoded.font.has_value() != decoded.cpi.has_value(), "a font or a code-page file");
  fuzz::Check(decoded.leftOut.wide >= 0 && decoded.leftOut.pastByteCodes >= 0 &&
                  decoded.leftOut.repeatedCodes >= 0,
              "counts of glyphs left out");
  if (decoded.cpi) CheckCpi(*decoded.cpi);
  if (!decoded.font) return;
  const Font& font = *decoded.font;
  CheckFont(font, bytes.size());
  if (decoded.unknownCharset) {
    fuzz::Check(!font.codePage && !font.HasUnicodeTable(),
                "an unknown character set gives no characters");
  }
  if (font.codePage && format.name == "BDF") {
    fuzz::Check(codepages::FindCodePage(*font.codePage) != nullptr, "a known code page");
  }
  CheckExactRoundTrip(format, bytes, font);
  CheckEveryWriter(font);
  IntoCodePage852(font);
}

// A picture sheet of the size the first bytes ask for: refused, or within
// the bounds, whatever the height, lines, columns and zoom.
void TrySheetSize(std::string_view bytes) {
  if (bytes.size() < 10) return;
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  int height = at(0) - 64;
  std::size_t columns = std::size_t{at(1)} << (at(2) % 40);
  std::size_t lines = std::size_t{at(3)} << (at(4) % 40);
  int zoom =
      static_cast<int>(static_cast<std::uint32_t>(at(5)) << 24 | at(6) << 16 | at(7) << 8 | at(8));
  try {
    convert::SheetSize size = convert::MeasureSheet(height, columns, lines, zoom);
    fuzz::Check(size.width > 0 && size.height > 0, "a sheet has pixels");
    fuzz::Check(
        static_cast<std::uint64_t>(size.width) <= convert::kMaxSheetSide &&
            static_cast<std::uint64_t>(size.height) <= convert::kMaxSheetSide &&
            static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) <=
                convert::kMaxSheetPixels,
        "a sheet within its bounds");
  } catch (const FormatError&) {
  }
}

// Every reader of the table, each given every input.
void TryEveryReader(std::string_view bytes) {
  TrySheetSize(bytes);
  for (const fontformats::FontFormat& format : fontformats::AllFormats()) {
    if (format.read) TryReader(format, bytes);
  }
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
