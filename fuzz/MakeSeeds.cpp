// Writes the seed corpora of the fuzz targets, one folder per target under
// the folder given: small inputs made here, each a good example of what its
// target reads (fonts of every format, terminal input, host names, key
// scripts), from which the fuzzer mutates. The corpora in the source tree
// are this program's output:  fuzz_make_seeds fuzz/corpus
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fontformats/Bdf.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/Cpi.h"
#include "fontformats/DosProgram.h"
#include "fontformats/FontFormats.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"
#include "fuzz/EditorKeyAlphabet.h"

namespace {

namespace fs = std::filesystem;
namespace key = platform::keys::key;
using fontformats::Font;

void Save(const fs::path& folder, const std::string& name, std::string_view bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// `glyphs` glyphs of `height` rows, each of its own pattern.
Font PatternFont(int height, int glyphs) {
  Font font;
  font.height = height;
  for (int g = 0; g < glyphs; ++g)
    for (int r = 0; r < height; ++r) font.bitmaps += static_cast<char>(g * 31 + r * 17 + (g ^ r));
  return font;
}

// A small Unicode font: letters from A, one glyph showing two characters and
// one a letter with a combining accent.
Font SmallUnicodeFont(int height) {
  Font font = PatternFont(height, 16);
  for (int g = 0; g < 16; ++g) font.unicode.push_back({std::u32string(1, U'A' + g)});
  font.unicode[1].push_back(U"\u0392");   // Greek Beta looks like B
  font.unicode[4].push_back(U"e\u0301");  // e with a combining acute
  return font;
}

void Le16(std::string& out, int value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8 & 0xFF);
}
void Le32(std::string& out, std::uint32_t value) {
  Le16(out, static_cast<int>(value & 0xFFFF));
  Le16(out, static_cast<int>(value >> 16));
}

// A code-page entry header, its information header and one 8x8 font of 256
// glyphs; `infoAt` is where the information header is said to start.
std::string CodePageEntry(int codePage, std::uint32_t next, std::uint32_t infoAt) {
  std::string out;
  Le16(out, 0x1C);
  Le32(out, next);
  Le16(out, 1);  // a screen
  out += "EGA     ";
  Le16(out, codePage);
  out += std::string(6, '\0');
  Le32(out, infoAt);
  Le16(out, 1);  // version: FONT
  Le16(out, 1);  // one font
  Le16(out, 6 + 256 * 8);
  out += static_cast<char>(8);  // rows
  out += static_cast<char>(8);  // width
  Le16(out, 0);
  Le16(out, 256);
  out += PatternFont(8, 256).bitmaps;
  return out;
}

// MS-DOS's FONT layout with code pages 852 and 437.
std::string CpiFile() {
  std::string out =
      "\xFF"
      "FONT   " +
      std::string(8, '\0');
  Le16(out, 1);
  out += static_cast<char>(1);
  Le32(out, 0x17);
  Le16(out, 2);
  const std::uint32_t first = 0x19;
  const std::uint32_t entryBytes = 0x1C + 6 + 6 + 256 * 8;
  out += CodePageEntry(852, first + entryBytes, first + 0x1C);
  out += CodePageEntry(437, 0, first + entryBytes + 0x1C);
  return out;
}

// Stops when a seed is not what its reader accepts: a seed the readers
// refuse would only teach the fuzzer their first checks.
template <typename Reader>
void MustRead(std::string_view what, const std::string& bytes, Reader read) {
  try {
    read(bytes);
  } catch (const fontformats::FormatError& error) {
    std::fprintf(stderr, "seed %.*s refused: %s\n", static_cast<int>(what.size()), what.data(),
                 error.what());
    std::exit(1);
  }
}

// A BDF font of a character set the program has no table for.
std::string UnknownCharsetBdf() {
  Font font = PatternFont(8, 32);
  font.codePage = 852;
  std::string bdf = fontformats::WriteBdf(font, "Seed");
  std::string ibm = "CHARSET_REGISTRY \"IBM\"\nCHARSET_ENCODING \"CP852\"";
  return bdf.replace(bdf.find(ibm), ibm.size(),
                     "CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"2\"");
}

void FontSeeds(const fs::path& folder) {
  // Every format of the table that is written, from a few fonts: a
  // code-page font, small Unicode fonts of two heights, a font without a
  // table. A writer that cannot take a font is skipped for it.
  struct Sample {
    const char* name;
    Font font;
  };
  Font codePageFont = PatternFont(8, 32);
  codePageFont.codePage = 852;
  const Sample samples[] = {
      {"cp852-8x16", fontformats::WithCodePageTable(PatternFont(16, 256), 852)},
      {"cp852-8x8", fontformats::WithCodePageTable(PatternFont(8, 256), 852)},
      {"cp852-8x8-short", codePageFont},
      {"unicode-8x8", SmallUnicodeFont(8)},
      {"unicode-8x16", SmallUnicodeFont(fontformats::kHexGlyphHeight)},
      {"bare-4x3", PatternFont(4, 3)},
  };
  for (const fontformats::FontFormat& format : fontformats::AllFormats()) {
    if (!format.write || !format.read) continue;
    for (const Sample& sample : samples) {
      try {
        Save(folder, sample.name + std::string(format.endings.front().suffix),
             format.write(sample.font, {.name = "Seed"}));
      } catch (const fontformats::FormatError&) {
      }
    }
  }
  // What the writers never make from the settings above: PSF 1, gzip, wide
  // .hex glyphs, code-page files, a character set without a table, a
  // resident DOS font program.
  MustRead("two-pages.cpi", CpiFile(), fontformats::ReadCpi);
  MustRead("entry.cp", CodePageEntry(852, 0, 0), fontformats::ReadCpi);
  Font psf1 = fontformats::WithCodePageTable(PatternFont(6, 256), 852);
  Save(folder, "table.psf1", fontformats::WritePsf1(psf1));
  Save(folder, "small.psf.gz", fontformats::Gzip(fontformats::WritePsf2(SmallUnicodeFont(8))));
  Save(folder, "wide.hex",
       fontformats::WriteUnifontHex(SmallUnicodeFont(fontformats::kHexGlyphHeight)) +
           "0100:" + std::string(64, 'F') + "\n");
  Save(folder, "two-pages.cpi", CpiFile());
  Save(folder, "entry.cp", CodePageEntry(852, 0, 0));
  Save(folder, "iso8859-2.bdf", UnknownCharsetBdf());
  Save(folder, "resident.com",
       fontformats::WriteDosProgram(PatternFont(16, 256), {.resident = true, .name = "Seed"}));
}

void DecoderSeeds(const fs::path& folder) {
  Save(folder, "typed", "Znakopis 1.0\xFE");
  Save(folder, "ctrl-right", "\x1B[1;5C\xFE");
  Save(folder, "ss3-up", "\x1BOA\x1BOB\xFE");
  Save(folder, "alt-x-then-esc", "\x1Bx\xFE\x1B\xFE");
  Save(folder, "cut-sequence", "\x1B[\xFE\x1B[1;\xFE");
  Save(folder, "paste", "\x1B[200~paste\x1B[201~\xFE");
  Save(folder, "curses-keys", std::string("\xFF\x00\x48\x1B\xFF\x00\x50\xFE", 8));
  Save(folder, "wide", std::string("\xFD\x00\x01\x0D\xFD\x00\x4E\x2D\xFE", 9));
  Save(folder, "mouse-sgr", "a\x1B[<0;10;5M\x1B[<32;11;5M\x1B[<0;11;5mb\x1B[<65;1;1M\xFE");
  Save(folder, "mouse-split",
       "\x1B[<2;1\xFC"
       "0;5M\xFC\x1B[M\xFC *%\xFE\x1B[<0;4\xFE");
  Save(folder, "mouse-damaged", "\x1B[<0;;1M\x1B[<0;123456;1M\x1B[<0;1\rx\x1B[?1016;1$y\xFE");
}

// What terminals answer to the capability queries: kitty, xterm with sixel,
// an answer in pieces, and absurd sizes.
void AnswerSeeds(const fs::path& folder) {
  Save(folder, "kitty", "\x1b_Gi=31;OK\x1b\\\x1b[4;480;792t\x1b[6;20;9t\x1b[?62;c");
  Save(folder, "xterm-sixel",
       "\x1b[4;442;780t\x1b[6;13;6t\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c");
  Save(folder, "pieces",
       "\x1b\xFE[?6\xFE"
       "2;4c\xFE\x1b_Gi=3\xFE"
       "1;OK\x1b\xFE\\");
  Save(folder, "absurd", "\x1b[6;16;2147483647t\x1b[6;2000;3000t\x1b[?2;0;99999999;0S");
  Save(folder, "typed-between", "j\x1b[A\x1b[?62;4cx\x1b");
}

void DosNameSeeds(const fs::path& folder) {
  Save(folder, "aliases",
       "cesky.fon\nLong-Name-Font.fon\nlong-name-other.fon\n+long-name-new.fon\n"
       ">LONG-N~1.FON\n>long-n~2.fon\n");
  Save(folder, "same-cp852-form",
       "\xE4\xB8\xAD\xE5\x9B\xBD.fon\n\xE6\x97\xA5\xE6\x9C\xAC.fon\n+a.fon\n");
  Save(folder, "case-twins", "A.FON\na.fon\nReadMe.Txt\n>A.FON\n>README.TXT\n");
  Save(folder, "leaving",
       ">..\\..\\OUTSIDE.FON\n>C:\\..\\..\\..\\OUTSIDE.FON\n>D:..\\OUTSIDE.FON\n"
       ">\\DEEP\\..\\..\\X.FON\n>E:\\X.FON\n");
  Save(folder, "odd-names",
       "x\xFF\xFE.fon\n.hidden\nreadme.txt.bak\nname with blanks\n\xC4\x8D\x65sk\xC3\xBD.fon\n"
       "+LONG-N~1.FON\n>*.*\n>NUL\n>D:\\NUL\n>?????\n");
}

std::string Script(std::initializer_list<platform::keys::BiosKey> keys) {
  std::string script;
  for (auto k : keys) {
    std::size_t i = 0;
    while (i < fuzz::kEditorKeys.size() && !(fuzz::kEditorKeys[i] == k)) ++i;
    if (i == fuzz::kEditorKeys.size()) {
      std::fprintf(stderr, "a seed script uses a key the target does not know\n");
      std::exit(1);
    }
    script += static_cast<char>(fuzz::EditorKeyByte(i));
  }
  return script;
}

void EditorSeeds(const fs::path& folder) {
  Save(folder, "draw-and-quit",
       Script({key::kRight, key::kSpace, key::kDown, key::kEnter, key::kCtrlRight, key::kSpace,
               key::kCtrlLeft, key::Ctrl('I'), key::kEsc, key::Char('A')}));
  Save(folder, "strip",
       Script({key::kF9, key::kRight, key::kRight, key::kEnter, key::kSpace, key::kCtrlDown,
               key::kSpace, key::kF9, key::kEsc, key::kBackspace}));
  Save(folder, "copy-paste",
       Script({key::kSpace, key::Ctrl('C'), key::kCtrlRight, key::Ctrl('V'), key::kCtrlRight,
               key::Ctrl('V'), key::Ctrl('U'), key::Ctrl('R'), key::kCtrlHome, key::kCtrlUp}));
  Save(folder, "help-and-no",
       Script({key::kF1, key::kDown, key::kEnter, key::kEsc, key::kEsc, key::kEsc, key::Char('N'),
               key::kEnter, key::Char('1'), key::kPgDn, key::Char('0'), key::kCtrlLeft}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_FOLDER\n");
    return 2;
  }
  fs::path corpus = argv[1];
  FontSeeds(corpus / "font_formats");
  DecoderSeeds(corpus / "input_decoder");
  AnswerSeeds(corpus / "terminal_answers");
  DosNameSeeds(corpus / "dos_names");
  EditorSeeds(corpus / "editor_keys");
  return 0;
}
