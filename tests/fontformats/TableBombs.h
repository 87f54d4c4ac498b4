// PSF fonts whose Unicode table lists one character or sequence mark over
// and over for glyph 0: a few kilobytes once compressed, and as large as
// the table's own bound or the decompression bound allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fontformats/ByteReader.h"
#include "fontformats/Gzip.h"
#include "fontformats/PsfConstants.h"

namespace fontformats_testing {

struct TableBomb {
  // Table entries that, with a header and a glyph, fill the 32 MiB a gzip
  // input may expand to.
  static constexpr std::size_t kFillingEntries = fontformats::kMaxFontFileBytes - 8192;

  // PSF 2, one glyph 16 rows high, whose table lists `entry` (a character
  // of one byte, or FEh, the start of a sequence) `count` times.
  static std::string Psf2(char entry, std::size_t count) {
    std::string bytes(fontformats::kPsf2Magic.begin(), fontformats::kPsf2Magic.end());
    for (std::uint32_t field :
         {0u, fontformats::kPsf2HeaderSize, fontformats::kPsf2HasTable, 1u, 16u, 16u, 8u})
      fontformats::PutLe32(bytes, field);
    bytes.append(16, '\x18');
    bytes.append(count, entry);
    return bytes + static_cast<char>(fontformats::kPsf2Separator);
  }

  // PSF 1, 256 glyphs 16 rows high, whose table lists the 16-bit `entry`
  // `count` times for glyph 0; every other glyph lists nothing.
  static std::string Psf1(std::uint16_t entry, std::size_t count) {
    std::string bytes(fontformats::kPsf1Magic.begin(), fontformats::kPsf1Magic.end());
    bytes += static_cast<char>(fontformats::kPsf1ModeHasTable | fontformats::kPsf1ModeHasSequences);
    bytes += '\x10';
    bytes.append(256 * 16, '\x18');
    std::string value;
    fontformats::PutLe16(value, entry);
    bytes.reserve(bytes.size() + 2 * count + 2 * 256);
    for (std::size_t i = 0; i < count; ++i) bytes += value;
    for (int glyph = 0; glyph < 256; ++glyph)
      fontformats::PutLe16(bytes, fontformats::kPsf1Separator);
    return bytes;
  }
};

}  // namespace fontformats_testing
