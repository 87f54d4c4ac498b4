/*
 * Turns the bytes of a PSF 1 or 2 file into a Font. ReadPsf picks the version by its magic number;
 * that version's reader checks the header, copies the glyph rows as one block and, when a flag
 * announces a Unicode table, sizes font.unicode to the glyph count and has a table reader fill it.
 * That order matters, because the table readers index font.unicode by glyph. A failed check throws
 * FormatError, so a half-read font is never returned.
 */
#include "codepages/Utf8.h"
#include "fontformats/ByteReader.h"
#include "fontformats/FormatError.h"
#include "fontformats/Psf.h"
#include "fontformats/PsfConstants.h"

namespace fontformats {

namespace {

std::string GlyphName(int glyph) {
  return "the Unicode table entry of glyph " + std::to_string(glyph);
}

// Counts what a table lists (characters, and the marks that start
// sequences) against kMaxUnicodeTableEntries, so that a small compressed
// file of repeated characters cannot fill memory.
class TableBudget {
 public:
  // Tests before it subtracts, because left_ is unsigned and would wrap at 0. The 1048576th call
  // still passes and the next one throws.
  void Take() {
    if (left_ == 0) {
      throw FormatError("the Unicode table lists more than " +
                        std::to_string(kMaxUnicodeTableEntries) +
                        " characters and sequences, too many for a font");
    }
    --left_;
  }

 private:
  std::size_t left_ = kMaxUnicodeTableEntries;
};

// PSF 1 table: per glyph, 16-bit characters up to FFFFh (surrogates
// D800h..DFFFh refused); each FFFEh starts one sequence, which runs to the
// next FFFEh or the FFFFh.
void ReadPsf1Table(ByteReader& in, Font& font) {
  // One budget serves the whole table; a fresh one per glyph would let the total grow with the
  // glyph count.
  TableBudget budget;
  for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
    std::vector<std::u32string>& entry = font.unicode[glyph];
    // Points into `entry`, whose growth may move its strings. It stays valid because, once it is
    // set, only a new start mark grows `entry`, and that sets it again.
    std::u32string* sequence = nullptr;
    for (;;) {
      // Tested here so that the message names the glyph whose entry lacks its separator.
      if (in.Remaining() < 2) throw FormatError(GlyphName(glyph) + " cut short");
      std::uint16_t value = in.Le16("Unicode table");
      if (value == kPsf1Separator) break;
      budget.Take();
      if (value >= 0xD800 && value <= 0xDFFF) {
        // Half of a UTF-16 pair is no character: no other format could
        // carry it.
        throw FormatError(GlyphName(glyph) + " holds a surrogate, which is no character");
      }
      if (value == kPsf1StartSequence) {
        // Characters before the first mark stand alone, later ones join the open sequence: 0041
        // FFFE 0065 0301 FFFF gives two strings, U+0041 and U+0065 U+0301.
        sequence = &entry.emplace_back();
      } else if (sequence) {
        sequence->push_back(value);
      } else {
        entry.emplace_back(1, static_cast<char32_t>(value));
      }
    }
    // A start mark followed at once by another mark or the separator leaves an empty string, which
    // names no character.
    std::erase_if(entry, [](const std::u32string& s) { return s.empty(); });
  }
}

// PSF 2 table: per glyph, UTF-8 characters up to byte FFh; each FEh starts
// one sequence.
void ReadPsf2Table(std::string_view table, Font& font) {
  TableBudget budget;
  std::size_t at = 0;
  for (int glyph = 0; glyph < font.GlyphCount(); ++glyph) {
    std::vector<std::u32string>& entry = font.unicode[glyph];
    std::u32string* sequence = nullptr;
    for (;;) {
      if (at >= table.size()) throw FormatError(GlyphName(glyph) + " cut short");
      auto byte = static_cast<std::uint8_t>(table[at]);
      if (byte == kPsf2Separator) {
        ++at;
        break;
      }
      budget.Take();
      if (byte == kPsf2StartSequence) {
        ++at;
        sequence = &entry.emplace_back();
        continue;
      }
      // Moves `at` past the character. The bytes FEh and FFh never occur in UTF-8, so the two
      // marks tested above cannot be part of one.
      std::optional<char32_t> c = codepages::DecodeUtf8(table, at);
      if (!c) throw FormatError(GlyphName(glyph) + " holds broken UTF-8");
      if (sequence) {
        sequence->push_back(*c);
      } else {
        entry.emplace_back(1, *c);
      }
    }
    std::erase_if(entry, [](const std::u32string& s) { return s.empty(); });
  }
}

// Takes the full 32 bits, so that a huge PSF 2 height is refused before it is narrowed to int.
void CheckHeight(std::uint32_t height) {
  if (height == 0) throw FormatError("glyph height 0");
  if (height > kMaxGlyphHeight) {
    throw FormatError("glyphs " + std::to_string(height) + " rows high; at most " +
                      std::to_string(kMaxGlyphHeight) + " are supported");
  }
}

Font ReadPsf1(std::string_view bytes) {
  ByteReader in(bytes, 2);
  std::uint8_t mode = in.U8("PSF1 header");
  std::uint8_t height = in.U8("PSF1 header");
  // The three known flags add up to 7, so modes 0 to 7 pass and any higher bit is refused.
  if (mode > (kPsf1Mode512 | kPsf1ModeHasTable | kPsf1ModeHasSequences)) {
    throw FormatError("unknown PSF1 mode " + std::to_string(mode));
  }
  CheckHeight(height);
  Font font;
  font.height = height;
  int count = (mode & kPsf1Mode512) ? 512 : 256;
  // A row of 8 pixels is one byte, so 512 glyphs of 16 rows take 8192 bytes.
  font.bitmaps = std::string(in.Take(static_cast<std::size_t>(count) * height, "glyph data"));
  // Either flag means that a table follows, even the sequences flag without the table flag.
  if (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) {
    font.unicode.resize(count);
    ReadPsf1Table(in, font);
  }
  return font;
}

Font ReadPsf2(std::string_view bytes) {
  ByteReader in(bytes, 4);
  std::uint32_t version = in.Le32("PSF2 header");
  std::uint32_t headerSize = in.Le32("PSF2 header");
  std::uint32_t flags = in.Le32("PSF2 header");
  std::uint32_t count = in.Le32("PSF2 header");
  std::uint32_t charSize = in.Le32("PSF2 header");
  std::uint32_t height = in.Le32("PSF2 header");
  std::uint32_t width = in.Le32("PSF2 header");
  if (version != 0) throw FormatError("unknown PSF2 version " + std::to_string(version));
  if (headerSize < kPsf2HeaderSize) throw FormatError("PSF2 header size too small");
  if (width != 8) {
    throw FormatError("glyphs " + std::to_string(width) +
                      " pixels wide; only fonts 8 pixels wide are supported");
  }
  CheckHeight(height);
  // Holds only because the width is already known to be 8: one byte per row makes a glyph's size
  // equal its height.
  if (charSize != height) throw FormatError("glyph size does not match the glyph height");
  // Bounds the count before it sizes the glyph data and the table.
  if (count == 0 || count > kPsf2MaxGlyphs) {
    throw FormatError("implausible glyph count " + std::to_string(count));
  }
  // The magic and the seven fields make 32 bytes; a larger header size skips whatever lies between
  // them and the glyphs.
  in.Seek(headerSize, "glyph data");
  Font font;
  font.height = static_cast<int>(height);
  font.bitmaps = std::string(in.Take(static_cast<std::size_t>(count) * charSize, "glyph data"));
  if (flags & kPsf2HasTable) {
    font.unicode.resize(count);
    // The table gets all remaining bytes; those after the last glyph's separator are ignored.
    ReadPsf2Table(in.Take(in.Remaining(), "Unicode table"), font);
  }
  return font;
}

bool StartsWith(std::string_view bytes, const std::uint8_t* magic, std::size_t n) {
  if (bytes.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // The cast is needed where char is signed: B5h would otherwise compare as a negative number
    // and never match.
    if (static_cast<std::uint8_t>(bytes[i]) != magic[i]) return false;
  }
  return true;
}

}  // namespace

bool IsPsf1(std::string_view bytes) {
  return StartsWith(bytes, kPsf1Magic.data(), kPsf1Magic.size());
}
bool IsPsf2(std::string_view bytes) {
  return StartsWith(bytes, kPsf2Magic.data(), kPsf2Magic.size());
}

Font ReadPsf(std::string_view bytes) {
  if (IsPsf2(bytes)) return ReadPsf2(bytes);
  if (IsPsf1(bytes)) return ReadPsf1(bytes);
  throw FormatError("not a PSF font");
}

}  // namespace fontformats
