/*
 * Writes a Font as PSF 1 or PSF 2 bytes. Both writers validate the font first, then emit magic,
 * header, bitmaps and one table entry per glyph, each closed by a separator. WriteEntry fixes the
 * order within an entry, while the callbacks supply each version's encoding: UTF-8 for PSF 2,
 * 16-bit little-endian for PSF 1. A font with an empty unicode list gets no table, as the entry
 * loop then does not run.
 */
#include "codepages/Utf8.h"
#include "fontformats/ByteReader.h"
#include "fontformats/FormatError.h"
#include "fontformats/Psf.h"
#include "fontformats/PsfConstants.h"

namespace fontformats {

namespace {

void CheckWritable(const Font& font) {
  if (font.height < 1 || font.height > kMaxGlyphHeight || font.GlyphCount() == 0)
    throw FormatError("no glyphs to write");
  // Entries carry no glyph number and are matched by position, so a missing one would shift the
  // characters of the glyphs behind it.
  if (font.HasUnicodeTable() && font.unicode.size() != static_cast<std::size_t>(font.GlyphCount()))
    throw FormatError("the Unicode table does not list every glyph");
}

bool HasSequences(const Font& font) {
  for (const auto& entry : font.unicode) {
    for (const std::u32string& s : entry) {
      if (s.size() > 1) return true;
    }
  }
  return false;
}

// Single characters first, then each sequence after its own start mark, as
// kbd writes them.
template <typename PutCharacter, typename PutMark>
void WriteEntry(const std::vector<std::u32string>& entry, PutCharacter put, PutMark startSequence) {
  // Singles must come first: after a start mark a reader takes every character up to the next mark
  // as part of a sequence.
  for (const std::u32string& s : entry) {
    if (s.size() == 1) put(s[0]);
  }
  for (const std::u32string& s : entry) {
    if (s.size() <= 1) continue;
    startSequence();
    for (char32_t c : s) put(c);
  }
}

}  // namespace

std::string WritePsf2(const Font& font) {
  CheckWritable(font);
  std::string out(kPsf2Magic.begin(), kPsf2Magic.end());
  // Seven 32-bit fields follow the 4-byte magic: 4 + 7 * 4 = 32, the header size written here. The
  // two equal heights are bytes per glyph and rows per glyph.
  PutLe32(out, 0);
  PutLe32(out, kPsf2HeaderSize);
  PutLe32(out, font.HasUnicodeTable() ? kPsf2HasTable : 0);
  PutLe32(out, static_cast<std::uint32_t>(font.GlyphCount()));
  PutLe32(out, static_cast<std::uint32_t>(font.height));
  PutLe32(out, static_cast<std::uint32_t>(font.height));
  PutLe32(out, 8);
  out += font.bitmaps;
  for (const auto& entry : font.unicode) {
    WriteEntry(
        entry, [&](char32_t c) { codepages::AppendUtf8(out, c); },
        [&] { out += static_cast<char>(kPsf2StartSequence); });
    out += static_cast<char>(kPsf2Separator);
  }
  return out;
}

std::string WritePsf1(const Font& font) {
  CheckWritable(font);
  if (font.GlyphCount() != 256 && font.GlyphCount() != 512) {
    throw FormatError("PSF1 holds 256 or 512 glyphs; this font has " +
                      std::to_string(font.GlyphCount()) + " (write PSF2)");
  }
  std::uint8_t mode = font.GlyphCount() == 512 ? kPsf1Mode512 : 0;
  // A table with sequences is marked by its own mode alone: kbd refuses the
  // two bits together (its largest mode is 5).
  if (HasSequences(font)) {
    mode |= kPsf1ModeHasSequences;
  } else if (font.HasUnicodeTable()) {
    mode |= kPsf1ModeHasTable;
  }
  std::string out(kPsf1Magic.begin(), kPsf1Magic.end());
  out += static_cast<char>(mode);
  out += static_cast<char>(font.height);
  out += font.bitmaps;
  for (const auto& entry : font.unicode) {
    WriteEntry(
        entry,
        [&](char32_t c) {
          // FFFEh and FFFFh are the table's own marks, so the largest character that can be stored
          // is U+FFFD.
          if (c >= kPsf1StartSequence) {
            throw FormatError(codepages::CodePointName(c) +
                              " does not fit a PSF1 Unicode table (write PSF2)");
          }
          PutLe16(out, c);
        },
        [&] { PutLe16(out, kPsf1StartSequence); });
    PutLe16(out, kPsf1Separator);
  }
  return out;
}

}  // namespace fontformats
