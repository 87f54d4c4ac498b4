// The one table of font formats: for each, its names, the file name endings
// that choose it, the height an ending implies, how its content is
// recognised, and its reader and writer where they exist. The converter's
// dispatch, its usage text and error lists, and the fuzz target all work
// from this table; adding a format means its own file and one row here.
//
// Everything here is constant data and pure functions.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fontformats/Cpi.h"
#include "fontformats/Font.h"
#include "fontformats/GlyphsLeftOut.h"

namespace fontformats {

// What a reader makes of a file: one font, or the fonts of a code-page file.
struct DecodedFont {
  std::optional<Font> font;  // every format but a code-page file
  std::optional<CpiFile> cpi;
  int psfVersion = 0;            // 1 or 2 for PSF
  GlyphsLeftOut leftOut;         // glyphs of the file the font does not keep
  bool residentProgram = false;  // a DOS font program that stays resident
  // A BDF font's character set that the program has no table for.
  std::optional<std::string> unknownCharset;
};

// What a writer may be told beyond the font.
struct WriteSettings {
  bool psf1 = false;      // PSF version 1 instead of 2
  std::string_view name;  // the font's name, for formats that carry one
  bool resident = false;  // a DOS font program that stays resident
};

struct Ending {
  std::string_view suffix;  // lower case, with its dot: ".psf.gz"
  bool gzip = false;        // the file is gzip-compressed
  std::optional<int> impliedHeight;
};

// Which glyphs an output holds.
enum class GlyphsHeld {
  kEvery,
  kFirst256,  // a raw font, a sheet: the code page's 256
  kNamed,     // those with a character of their own, which names them
};

// What a format's output is.
enum class Output {
  kNone,     // read only
  kFont,     // written by `write`
  kPicture,  // a picture of the glyphs, drawn by the converter
};

struct FontFormat {
  std::string_view name;         // as listings and errors name it: "PSF"
  std::string_view description;  // as the usage text lists it: "PSF 1 and 2"
  std::span<const Ending> endings;
  // ".f01" to ".f32" name it too, implying that many rows.
  bool numberedHeights = false;
  // True for the start of a file of the format; `namedSo` tells whether the
  // file's name has one of its endings, which breaks a tie. Nothing for a
  // format that is never read.
  bool (*sniff)(std::string_view bytes, bool namedSo) = nullptr;
  // FormatError when the bytes are no well-formed file of the format.
  DecodedFont (*read)(std::string_view bytes) = nullptr;
  Output output = Output::kNone;
  std::string (*write)(const Font& font, const WriteSettings& settings) = nullptr;
  // Its glyphs are in a code page's byte order (a Unicode font is put in one).
  bool byteOrder = false;
  GlyphsHeld held = GlyphsHeld::kEvery;
  // Its writer makes a resident form too (WriteSettings::resident).
  bool residentForm = false;
  // It writes a font whose characters nothing says (no Unicode table, no
  // code page) as well; every other output needs them.
  bool takesUnknownCharacters = false;
};

// Every format, in the order in which contents are recognised: the first
// whose sniff accepts a file's bytes is its format.
std::span<const FontFormat> AllFormats();

// The format whose ending `path` has (the longest ending that fits, case
// ignored), with what that ending says; nothing for no known ending.
struct NamedFormat {
  const FontFormat* format = nullptr;
  bool gzip = false;
  std::optional<int> impliedHeight;
};
std::optional<NamedFormat> FormatNamedBy(std::string_view path);

// The format of `bytes` (already uncompressed), read from `path`; nothing
// when no format that is read recognises it.
const FontFormat* FormatOfContent(std::string_view bytes, std::string_view path);

// The endings of a format for texts: ".fon, .f01 to .f32".
std::string EndingsText(const FontFormat& format);

// The formats that are read ("raw font, PSF, BDF, ..."), and the endings of
// those that are written (".fon, .f01 to .f32, .psf, ..."), for error texts.
std::string ReadFormatsText();
std::string OutputEndingsText();

// The formats that write a font whose characters nothing says, for texts:
// "PSF".
std::string UnknownCharactersFormatsText();

// The ending of a raw font of `height` rows: .fon for 16, else .fNN.
std::string RawEndingFor(int height);

}  // namespace fontformats
