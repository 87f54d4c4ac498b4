// Damaged and hostile inputs: every reader refuses them with a reason, and
// none reads past the end of what it was given.
#include <gtest/gtest.h>

#include <functional>

#include "fontformats/Bdf.h"
#include "fontformats/ByteReader.h"
#include "fontformats/Cpi.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"
#include "tests/fontformats/CpiFixture.h"
#include "tests/fontformats/FontSamples.h"

namespace fontformats {
namespace {

using Reader = std::function<void(std::string_view)>;

// Each wrapper drops what its reader returns, so the tests see only whether the call threw. That
// gives readers with different return types the one signature Case needs.
const Reader kPsf = [](std::string_view b) { ReadPsf(b); };
const Reader kGunzip = [](std::string_view b) { Gunzip(b); };
const Reader kBdf = [](std::string_view b) { ReadBdf(b); };
const Reader kHex = [](std::string_view b) { ReadUnifontHex(b); };
const Reader kCpi = [](std::string_view b) { ReadCpi(b); };
const Reader kRaw = [](std::string_view b) { ReadRawFont(b); };

// Gives glyph g the single character U+0100 + g, which takes two bytes in UTF-8. With PSF 2's end
// mark of 0xFF, each glyph's table entry is therefore 3 bytes, 768 for the whole font.
Font UnicodeFont() {
  Font font = fontformats_testing::PatternFont(16);
  font.unicode.resize(256);
  for (int g = 0; g < 256; ++g) font.unicode[g] = {std::u32string(1, 0x100 + g)};
  return font;
}

// `bytes` with the little-endian 32-bit value at `at` replaced.
std::string With32(std::string bytes, std::size_t at, std::uint32_t value) {
  // The string is taken by value, so the shared sample stays whole and calls can be nested to
  // change several fields. All four bytes must lie inside the string: nearer its end the result
  // would grow, and past it replace throws.
  std::string v;
  PutLe32(v, value);
  return bytes.replace(at, 4, v);
}

// The value is an int so that bytes from 0x80 up can be written as plain numbers; the cast keeps
// the low eight bits. The two ones passed to replace mean one byte taken out and one put in, so
// the length never changes.
std::string With8(std::string bytes, std::size_t at, int value) {
  bytes.replace(at, 1, 1, static_cast<char>(value));
  return bytes;
}

// Layout the cases count on: a 32-byte header, 256 * 16 = 4096 bytes of glyphs, then the Unicode
// table from offset 32 + 4096. In the header, the header size lies at 8, the glyph count at 16,
// the glyph size at 20, the height at 24 and the width at 28.
const std::string kPsf2 = WritePsf2(UnicodeFont());
// The header has four bytes, with the mode at 2 and the glyph height at 3.
const std::string kPsf1 = WritePsf1(UnicodeFont());
// The cases cut this text by searching from position 1000, which skips the font's header and lands
// among the glyphs. Adding 7 to the place of "BITMAP\n" keeps that line whole and drops the rows
// after it; taking 8 from the end removes "ENDFONT\n".
const std::string kBdfText = fontformats_testing::PatternBdf();
// Offset 0x13 holds where the info header lies, and 0x17 its two-byte count of code pages. A
// code-page entry of 0x1C bytes follows at 0x19, its last four bytes pointing at the font header
// at 0x35. There the font count lies at +2, and the first font's height at +6, just behind the
// six-byte header.
const std::string kCpiFile = fontformats_testing::FontLayoutCpi({{852, {16, 8}}});

// One damaged input, the reader it goes to and the complaint expected, so a reader that refuses
// for some other reason fails the test too.
struct Case {
  const char* name;
  Reader read;
  std::string bytes;
  const char* reason;  // a part of the message
};

TEST(DamagedInputTest, EveryReaderRefusesWithAReason) {
  // A 64 MiB run of zeros compresses to about 64 KiB.
  const std::string bomb = Gzip(std::string(64u << 20, '\0'));
  // Cut in half, this stream ends before its data does. The other case overwrites bytes 12 and 13,
  // which lie past gzip's fixed ten-byte header, so that the header itself still reads.
  std::string psf2Gz = Gzip(kPsf2);
  // Most cases break one thing, so that an earlier check does not hide the one meant. With 300
  // glyphs claimed, 32 + 4800 bytes still fit in the file's 4896, so it is the table, left with 64
  // bytes, that fails. Zero and 64 rows need the glyph size changed as well, or the size check
  // would answer first. In the BDF box of 16 rows from -4, rows run from -4 to 11, so a glyph of
  // 16 rows from 0 sticks out at the top.
  const Case cases[] = {
      {"PSF2 header cut short", kPsf, kPsf2.substr(0, 20), "PSF2 header cut short"},
      {"PSF1 header cut short", kPsf, kPsf1.substr(0, 3), "PSF1 header cut short"},
      {"PSF2 glyph count lies", kPsf, With32(kPsf2, 16, 300), "Unicode table"},
      {"PSF2 huge glyph count", kPsf, With32(kPsf2, 16, 0x7FFFFFFF), "implausible glyph count"},
      {"PSF2 glyphs cut short", kPsf, kPsf2.substr(0, 32 + 100 * 16), "glyph data cut short"},
      {"PSF2 header size past the end", kPsf, With32(kPsf2, 8, 0xFFFFFF00), "past the end"},
      {"PSF2 glyph size lies", kPsf, With32(kPsf2, 20, 32), "glyph size"},
      {"PSF2 zero height", kPsf, With32(With32(kPsf2, 20, 0), 24, 0), "height 0"},
      {"PSF2 glyphs too tall", kPsf, With32(With32(kPsf2, 20, 64), 24, 64), "64 rows"},
      {"PSF2 glyphs too wide", kPsf, With32(kPsf2, 28, 16), "16 pixels wide"},
      {"PSF2 table past the end", kPsf, kPsf2.substr(0, kPsf2.size() - 10), "cut short"},
      {"PSF2 table broken UTF-8", kPsf, With8(kPsf2, 32 + 4096, 0xF8), "broken UTF-8"},
      {"PSF1 zero height", kPsf, With8(kPsf1, 3, 0), "height 0"},
      {"PSF1 unknown mode", kPsf, With8(kPsf1, 2, 0x40), "mode"},
      {"PSF1 table past the end", kPsf, kPsf1.substr(0, kPsf1.size() - 3), "cut short"},
      {"gzip bomb", kGunzip, bomb, "too large"},
      {"gzip cut short", kGunzip, psf2Gz.substr(0, psf2Gz.size() / 2), "cut short"},
      {"gzip damaged", kGunzip, With8(With8(psf2Gz, 12, 0xFF), 13, 0xFF), "damaged"},
      {"BDF no ENDFONT", kBdf, kBdfText.substr(0, kBdfText.size() - 8), "ENDFONT"},
      {"BDF cut inside a glyph", kBdf, kBdfText.substr(0, kBdfText.find("ENCODING", 1000)),
       "inside a glyph"},
      {"BDF cut inside a bitmap", kBdf, kBdfText.substr(0, kBdfText.find("BITMAP\n", 1000) + 7),
       "bitmap row is missing"},
      {"BDF glyphs too wide", kBdf, "STARTFONT 2.1\nFONTBOUNDINGBOX 16 16 0 -4\n", "16 pixels"},
      {"BDF zero height", kBdf, "STARTFONT 2.1\nFONTBOUNDINGBOX 8 0 0 -4\n", "0 rows"},
      {"BDF glyph outside the box", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTCHAR a\nENCODING 65\nBBX 8 16 0 0\n"
       "BITMAP\n",
       "outside"},
      {"BDF row not hex", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nSTARTCHAR a\nENCODING 65\nBBX 8 1 0 0\n"
       "BITMAP\nZZ\nENDCHAR\nENDFONT\n",
       "not hex"},
      {"BDF cell given twice", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nSTARTCHAR a\nENCODING 65\nBBX 8 1 0 0\n"
       "BITMAP\nFF\nENDCHAR\nFONTBOUNDINGBOX 8 2 0 0\nENDFONT\n",
       "line 9: a second FONTBOUNDINGBOX"},
      {"BDF glyph offset overflows", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nSTARTCHAR a\nENCODING 65\nBBX 8 1 0 2147483647\n"
       "BITMAP\nFF\nENDCHAR\nENDFONT\n",
       "line 5: implausible bounding box"},
      {"BDF cell offset overflows", kBdf, "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 -2147483648 0\n",
       "line 2: implausible bounding box"},
      {"BDF surrogate", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nCHARSET_REGISTRY \"ISO10646\"\n"
       "CHARSET_ENCODING \"1\"\nSTARTCHAR a\nENCODING 55296\nBBX 8 1 0 0\nBITMAP\nFF\n"
       "ENDCHAR\nENDFONT\n",
       "line 6: U+D800 is a surrogate"},
      {"BDF past Unicode", kBdf,
       "STARTFONT 2.1\nFONTBOUNDINGBOX 8 1 0 0\nCHARSET_REGISTRY \"ISO10646\"\n"
       "STARTCHAR a\nENCODING 1114112\nBBX 8 1 0 0\nBITMAP\nFF\nENDCHAR\nENDFONT\n",
       "line 5: code point past U+10FFFF"},
      {"hex surrogate", kHex,
       "0041:00000000000000000000000000000000\nDFFF:00000000000000000000000000000000\n",
       "line 2: U+DFFF is a surrogate"},
      {"hex line without a colon", kHex, "0041:00000000000000000000000000000000\n0042\n", "line 2"},
      {"hex bitmap of a wrong length", kHex, "0041:0000\n", "32 hex digits"},
      {"hex code point too large", kHex, "FFFFFF:00000000000000000000000000000000\n", "U+10FFFF"},
      {"CPI header cut short", kCpi, kCpiFile.substr(0, 20), "cut short"},
      {"CPI info header past the end", kCpi, With32(kCpiFile, 0x13, 0xFFFF0000), "past the end"},
      {"CPI code page count lies", kCpi, With8(With8(kCpiFile, 0x17, 0xFF), 0x18, 0x7F),
       "implausible number of code pages"},
      {"CPI fonts cut short", kCpi, kCpiFile.substr(0, kCpiFile.size() - 100), "cut short"},
      {"CPI font height zero", kCpi, With8(kCpiFile, 0x17 + 2 + 0x1C + 6, 0), "0 rows"},
      {"CPI font count lies", kCpi, With8(kCpiFile, 0x17 + 2 + 0x1C + 2, 200), "implausible"},
      {"CPI entry points past the end", kCpi, With32(kCpiFile, 0x17 + 2 + 0x1C - 4, 0xFFFFFF00),
       "past the end"},
      {"raw of no raw size", kRaw, std::string(4095, 'x'), "4095"},
      {"raw of zero bytes", kRaw, std::string(), "size 0"},
  };
  for (const Case& c : cases) {
    try {
      c.read(c.bytes);
      // This records a failure without leaving the loop, so the cases after it still run.
      ADD_FAILURE() << c.name << ": read without an error";
    } catch (const FormatError& e) {
      // Only FormatError is caught: an exception of another type ends the test as failed, since a
      // reader must refuse in its own words.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.name << ": \"" << e.what() << "\"";
    }
  }
}

// Every cut of a valid file is refused or read, never read past its end;
// the input lives in a buffer of its exact size, so AddressSanitizer sees
// any read beyond it.
TEST(DamagedInputTest, EveryTruncationOfAValidFileIsSafe) {
  // Each entry holds its own copy of the reader and the bytes, under the name of its format.
  const std::pair<const char*, std::pair<Reader, std::string>> files[] = {
      {"PSF2", {kPsf, kPsf2}},
      {"PSF1", {kPsf, kPsf1}},
      {"BDF", {kBdf, kBdfText}},
      {"CPI", {kCpi, kCpiFile}},
  };
  for (const auto& [name, file] : files) {
    const auto& [read, bytes] = file;
    // Lengths go 0, 7, 14 and on below the full size, so the empty input is tried and the whole
    // file is not.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
      // A new vector each round keeps the allocation as long as the cut; a view into the full
      // string would let a read past the cut land on valid memory unnoticed.
      std::vector<char> exact(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
      try {
        // Returning and throwing FormatError are both accepted, because some cuts may still make a
        // readable file. What fails here is a crash, a sanitizer report or another type of
        // exception.
        read(std::string_view(exact.data(), exact.size()));
      } catch (const FormatError&) {
      }
    }
    SUCCEED() << name;
  }
}

}  // namespace
}  // namespace fontformats
