// Code-page information files built byte by byte, as MS-DOS and FreeDOS
// ("FONT") and DR-DOS ("DRFONT") lay them out, for the code-page tests.
#pragma once

#include <string>
#include <vector>

#include "fontformats/ByteReader.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats_testing {

struct FixturePage {
  int codePage;
  std::vector<int> heights;
};

// The glyph rows of `codePage`'s font of `height` rows: every code page and
// height has glyphs of its own.
inline std::string FixtureGlyphs(int codePage, int height) {
  std::string rows = PatternFont(height).bitmaps;
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<char>(rows[i] ^ codePage);
  return rows;
}

// The 23-byte file header; `id` is "\xFF" "FONT   " or "\x7F" "DRFONT ".
inline std::string CpiFileHeader(const std::string& id, std::uint32_t infoAt) {
  std::string out = id;
  out.append(8, '\0');
  fontformats::PutLe16(out, 1);  // one pointer
  out += '\x01';                 // its type
  fontformats::PutLe32(out, infoAt);
  return out;
}

inline void PutEntry(std::string& out, std::uint32_t next, int codePage, std::uint32_t infoAt) {
  fontformats::PutLe16(out, 0x1C);
  fontformats::PutLe32(out, next);
  fontformats::PutLe16(out, 1);  // a screen
  out += "EGA     ";
  fontformats::PutLe16(out, static_cast<std::uint32_t>(codePage));
  out.append(6, '\0');
  fontformats::PutLe32(out, infoAt);
}

inline void PutScreenFontHeader(std::string& out, int height) {
  out += static_cast<char>(height);
  out += '\x08';
  fontformats::PutLe16(out, 0);
  fontformats::PutLe16(out, 256);
}

// A "FONT" file: each code page's entry, then its information header and
// its fonts, one after the other. Windows NT's "FONT.NT" (`nt`) has the same
// layout with offsets counted from each code page's entry.
inline std::string FontLayoutCpi(const std::vector<FixturePage>& pages, bool nt = false) {
  std::string out = CpiFileHeader(std::string("\xFF") + (nt ? "FONT.NT" : "FONT   "), 0x17);
  fontformats::PutLe16(out, static_cast<std::uint32_t>(pages.size()));
  for (const FixturePage& page : pages) {
    std::size_t fontBytes = 0;
    for (int h : page.heights) fontBytes += 6 + 256 * static_cast<std::size_t>(h);
    std::size_t entryAt = out.size();
    std::size_t infoAt = entryAt + 0x1C;
    std::size_t nextAt = infoAt + 6 + fontBytes;
    std::size_t base = nt ? entryAt : 0;
    PutEntry(out, static_cast<std::uint32_t>(nextAt - base), page.codePage,
             static_cast<std::uint32_t>(infoAt - base));
    fontformats::PutLe16(out, 1);
    fontformats::PutLe16(out, static_cast<std::uint32_t>(page.heights.size()));
    fontformats::PutLe16(out, static_cast<std::uint32_t>(fontBytes));
    for (int h : page.heights) {
      PutScreenFontHeader(out, h);
      out += FixtureGlyphs(page.codePage, h);
    }
  }
  return out;
}

// A "DRFONT" file of one code page whose glyph table lists the shared glyphs
// in reverse: byte n shows shared glyph 255 - n.
inline std::string DrFontCpi(int codePage, const std::vector<int>& heights) {
  std::size_t extension = 1 + heights.size() * 5;
  std::size_t infoAt = 0x17 + extension;
  std::size_t entryAt = infoAt + 2;
  std::size_t pageInfoAt = entryAt + 0x1C;
  std::size_t glyphsAt = pageInfoAt + 6 + heights.size() * 6 + 512;
  std::string out =
      CpiFileHeader(std::string("\x7F") + "DRFONT ", static_cast<std::uint32_t>(infoAt));
  out += static_cast<char>(heights.size());
  for (int h : heights) out += static_cast<char>(h);
  std::size_t at = glyphsAt;
  for (int h : heights) {
    fontformats::PutLe32(out, static_cast<std::uint32_t>(at));
    at += 256 * static_cast<std::size_t>(h);
  }
  fontformats::PutLe16(out, 1);
  PutEntry(out, 0, codePage, static_cast<std::uint32_t>(pageInfoAt));
  fontformats::PutLe16(out, 2);
  fontformats::PutLe16(out, static_cast<std::uint32_t>(heights.size()));
  fontformats::PutLe16(out, 0);
  for (int h : heights) PutScreenFontHeader(out, h);
  for (int n = 0; n < 256; ++n) fontformats::PutLe16(out, static_cast<std::uint32_t>(255 - n));
  for (int h : heights) out += FixtureGlyphs(codePage, h);
  return out;
}

// A "FONT" file of `pages` code pages (850, 851, ...) whose entries point at
// `headers` information headers in turn, each with `fonts` blank fonts of
// 32 rows and `glyphs` glyphs: code pages that share their fonts.
inline std::string SharedHeaderCpi(int pages, int headers, int fonts, int glyphs) {
  std::string out = CpiFileHeader(
      "\xFF"
      "FONT   ",
      0x17);
  fontformats::PutLe16(out, static_cast<std::uint32_t>(pages));
  const std::size_t entriesAt = out.size();
  const std::size_t headerBytes = 6 + static_cast<std::size_t>(fonts) * (6 + 32u * glyphs);
  const std::size_t headersAt = entriesAt + 0x1C * static_cast<std::size_t>(pages);
  for (int page = 0; page < pages; ++page) {
    std::size_t next = page + 1 < pages ? out.size() + 0x1C : 0;
    std::size_t infoAt = headersAt + static_cast<std::size_t>(page % headers) * headerBytes;
    PutEntry(out, static_cast<std::uint32_t>(next), 850 + page, static_cast<std::uint32_t>(infoAt));
  }
  for (int header = 0; header < headers; ++header) {
    fontformats::PutLe16(out, 1);
    fontformats::PutLe16(out, static_cast<std::uint32_t>(fonts));
    fontformats::PutLe16(out, static_cast<std::uint32_t>(headerBytes - 6));
    for (int font = 0; font < fonts; ++font) {
      out += '\x20';  // 32 rows
      out += '\x08';
      fontformats::PutLe16(out, 0);
      fontformats::PutLe16(out, static_cast<std::uint32_t>(glyphs));
      out.append(32u * static_cast<std::size_t>(glyphs), '\0');
    }
  }
  return out;
}

}  // namespace fontformats_testing
