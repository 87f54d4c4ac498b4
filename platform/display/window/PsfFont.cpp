/*
 * Turns a PSF file, gzip-compressed or plain, into a PsfFont holding glyph bitmaps and character
 * maps. ReadPsfFile gathers the whole uncompressed content, ParsePsf picks the version by its
 * magic bytes, and that version's parser checks header and sizes before it copies the bitmaps and
 * walks the Unicode table. Bad headers and short glyph data end in Malformed, which throws, while
 * a table that stops early or holds broken characters just yields fewer mappings.
 */
#include "platform/display/window/PsfFont.h"

#include <zlib.h>

#include <memory>

#include "platform/machine/Errors.h"
#include "platform/text/TextCodec.h"

namespace platform::display::window {

namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;  // ends a glyph's entry
constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2StartSequence = 0xFE;
constexpr std::size_t kPsf2HeaderSize = 32;

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 4 << 20;

// Reads four bytes, lowest first, without a bounds check: the caller must have made sure that at +
// 3 lies inside. Each byte goes through uint8_t so that values from 80h up are not sign-extended.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  auto b = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i]));
  };
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

[[noreturn]] void Malformed(const std::string& source, const std::string& why) {
  // Reports are CP852 text, like everything the program shows.
  throw machine::FatalError("console font " + text::Utf8ToCp852(source) + ": " + why);
}

// `first`: c is the first character the table lists for the glyph.
void AddMapping(PsfFont& font, char32_t c, int glyph, bool first) {
  // try_emplace leaves an existing entry alone, so the lowest glyph number wins when several
  // glyphs list the same character.
  font.glyphOf.try_emplace(c, glyph);
  if (first) font.drawnGlyphOf.try_emplace(c, glyph);
}

// PSF 1 table: per glyph, 16-bit characters up to FFFFh; FFFEh starts the
// glyph's sequences, which run to the same FFFFh.
void ReadPsf1Table(std::string_view table, PsfFont& font) {
  std::size_t at = 0;
  // A table with fewer entries than glyphs ends the loop early, and an odd last byte is ignored.
  for (int glyph = 0; glyph < font.glyphCount && at + 1 < table.size(); ++glyph) {
    bool inSequences = false;
    bool first = true;
    for (; at + 1 < table.size(); at += 2) {
      std::uint16_t value = Le16(table, at);
      if (value == kPsf1Separator) {
        at += 2;
        break;
      }
      if (value == kPsf1StartSequence) inSequences = true;
      if (!inSequences) AddMapping(font, value, glyph, first);
      first = false;
    }
  }
}

// Decodes one UTF-8 character at table[at]; nothing for a broken sequence
// (at then moves past its lead byte only).
std::optional<char32_t> NextUtf8(std::string_view table, std::size_t& at) {
  auto lead = static_cast<std::uint8_t>(table[at++]);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  // The mask keeps the lead byte's payload bits: E2 95 90 has extra = 2 and mask 0Fh, giving 2,
  // then 95h, then 2550h.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (at >= table.size()) return std::nullopt;
    auto next = static_cast<std::uint8_t>(table[at]);
    // The offending byte is not consumed, so a separator FFh inside a broken character still ends
    // the glyph's entry.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
    ++at;
  }
  return c;
}

// PSF 2 table: per glyph, UTF-8 characters up to byte FFh; byte FEh starts
// the glyph's sequences.
void ReadPsf2Table(std::string_view table, PsfFont& font) {
  std::size_t at = 0;
  for (int glyph = 0; glyph < font.glyphCount && at < table.size(); ++glyph) {
    bool inSequences = false;
    bool first = true;
    while (at < table.size()) {
      auto byte = static_cast<std::uint8_t>(table[at]);
      if (byte == kPsf2Separator) {
        ++at;
        break;
      }
      if (byte == kPsf2StartSequence) {
        inSequences = true;
        ++at;
        continue;
      }
      std::optional<char32_t> c = NextUtf8(table, at);
      if (c && !inSequences) AddMapping(font, *c, glyph, first);
      // Cleared even after a broken character, so the one behind it does not count as the glyph's
      // first.
      first = false;
    }
  }
}

PsfFont ParsePsf1(std::string_view bytes, const std::string& source) {
  if (bytes.size() < 4) Malformed(source, "header cut short");
  auto mode = static_cast<std::uint8_t>(bytes[2]);
  PsfFont font;
  font.width = 8;
  font.height = static_cast<std::uint8_t>(bytes[3]);
  font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
  font.bytesPerGlyph = font.height;
  if (font.height == 0) Malformed(source, "glyph height 0");
  // With 256 glyphs of height 16 this is 4096 bytes, and the table starts at offset 4100.
  std::size_t dataBytes = static_cast<std::size_t>(font.glyphCount) * font.bytesPerGlyph;
  if (bytes.size() < 4 + dataBytes) Malformed(source, "glyph data cut short");
  font.bitmaps = std::string(bytes.substr(4, dataBytes));
  if (mode & (kPsf1ModeHasTable | kPsf1ModeHasSequences)) {
    ReadPsf1Table(bytes.substr(4 + dataBytes), font);
  }
  return font;
}

PsfFont ParsePsf2(std::string_view bytes, const std::string& source) {
  if (bytes.size() < kPsf2HeaderSize) Malformed(source, "header cut short");
  std::uint32_t headerSize = Le32(bytes, 8);
  std::uint32_t flags = Le32(bytes, 12);
  std::uint32_t count = Le32(bytes, 16);
  std::uint32_t charSize = Le32(bytes, 20);
  std::uint32_t height = Le32(bytes, 24);
  std::uint32_t width = Le32(bytes, 28);
  if (headerSize < kPsf2HeaderSize || headerSize > bytes.size())
    Malformed(source, "bad header size");
  // These bounds come before the products below: charSize can then be at most 64 * 8 = 512 and the
  // data 65536 * 512 bytes, so neither overflows.
  if (width == 0 || height == 0 || count == 0 || width > 64 || height > 64 || count > 65536) {
    Malformed(source, "implausible glyph geometry");
  }
  // Rows are padded to whole bytes: width 12 takes 2 bytes, so height 24 needs a charSize of 48.
  if (charSize != height * ((width + 7) / 8))
    Malformed(source, "glyph size does not match its geometry");
  std::size_t dataBytes = static_cast<std::size_t>(count) * charSize;
  // headerSize was checked against the file size, so the subtraction cannot wrap.
  if (bytes.size() - headerSize < dataBytes) Malformed(source, "glyph data cut short");
  PsfFont font;
  font.width = static_cast<int>(width);
  font.height = static_cast<int>(height);
  font.glyphCount = static_cast<int>(count);
  font.bytesPerGlyph = static_cast<int>(charSize);
  // The data starts at headerSize rather than at 32, which skips the extra bytes of a longer
  // header.
  font.bitmaps = std::string(bytes.substr(headerSize, dataBytes));
  if (flags & kPsf2HasTable) ReadPsf2Table(bytes.substr(headerSize + dataBytes), font);
  return font;
}

}  // namespace

// The view points into bitmaps, so it is good only while this font lives and its bitmaps stay
// unchanged.
std::optional<std::string_view> PsfFont::GlyphFor(char32_t c) const {
  auto found = glyphOf.find(c);
  if (found == glyphOf.end()) return std::nullopt;
  return Glyph(found->second);
}

std::optional<std::string_view> PsfFont::DrawnGlyphFor(char32_t c) const {
  auto found = drawnGlyphOf.find(c);
  if (found == drawnGlyphOf.end()) return std::nullopt;
  return Glyph(found->second);
}

PsfFont ParsePsf(std::string_view bytes, const std::string& source) {
  auto starts = [&](const std::uint8_t* magic, std::size_t n) {
    if (bytes.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<std::uint8_t>(bytes[i]) != magic[i]) return false;
    }
    return true;
  };
  if (starts(kPsf2Magic, sizeof kPsf2Magic)) return ParsePsf2(bytes, source);
  if (starts(kPsf1Magic, sizeof kPsf1Magic)) return ParsePsf1(bytes, source);
  Malformed(source, "not a PSF font");
}

PsfFont ReadPsfFile(const std::string& path) {
  // gzread passes data that is not gzip-compressed through unchanged.
  std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
  if (!file) Malformed(path, "cannot be opened");
  std::string bytes;
  char buffer[16384];
  for (;;) {
    int n = gzread(file.get(), buffer, sizeof buffer);
    if (n < 0) Malformed(path, "cannot be read (broken compression)");
    if (n == 0) {
      // gzread can return 0 for a file that ends in mid-stream too; Z_BUF_ERROR tells that from a
      // proper end.
      int error = Z_OK;
      gzerror(file.get(), &error);
      if (error == Z_BUF_ERROR) Malformed(path, "compressed data cut short");
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // Tested per chunk on the uncompressed size, so a small file that expands hugely stops soon
    // after 4 MiB.
    if (bytes.size() > kMaxFileBytes) Malformed(path, "too large for a console font");
  }
  return ParsePsf(bytes, path);
}

}  // namespace platform::display::window
