/*
 * Describes the font formats in one constant table and answers questions from it: which format a
 * path names, which one some bytes are in, and which names and endings to show in messages. Each
 * row carries its own functions to recognise, read and write, so callers work through a row
 * without knowing the format. A row may lack some of these, so a function must be tested before it
 * is called. Row order decides which format wins for contents, while for paths the longest ending
 * wins.
 */
#include "fontformats/FontFormats.h"

#include "fontformats/Bdf.h"
#include "fontformats/DosProgram.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"

namespace fontformats {

namespace {

// Wraps a plain font for the readers below; what else a format knows is set on the result
// afterwards. The font is taken by value and moved on, so a temporary's glyphs are not copied.
DecodedFont OfFont(Font font) {
  DecodedFont decoded;
  decoded.font = std::move(font);
  return decoded;
}

// The endings of each format's row below.
constexpr auto kPsfEndings = std::to_array<Ending>({
    {".psf", false, std::nullopt},
    {".psfu", false, std::nullopt},
    {".psf.gz", true, std::nullopt},
    {".psfu.gz", true, std::nullopt},
});
// Suffixes must be in lower case, because only the path's letters are folded when the two are
// compared.
constexpr auto kBdfEndings = std::to_array<Ending>({{".bdf", false, std::nullopt}});
constexpr auto kHexEndings = std::to_array<Ending>({{".hex", false, std::nullopt}});
constexpr auto kCpiEndings =
    std::to_array<Ending>({{".cpi", false, std::nullopt}, {".cp", false, std::nullopt}});
// The number is the height the ending implies. RawEndingFor gives this ending back for 16 rows, so
// the two must agree.
constexpr auto kRawEndings = std::to_array<Ending>({{".fon", false, 16}});
// 16 is the one height WriteDosProgram accepts.
constexpr auto kComEndings = std::to_array<Ending>({{".com", false, 16}});
constexpr auto kPngEndings = std::to_array<Ending>({{".png", false, std::nullopt}});

// One row per format, in the order contents are recognised: the formats
// with a magic or a first line first, the DOS program (any file named .com,
// so that another program is refused as one rather than taken for a raw
// font of its size) and the code-page file before the raw font (a bare
// code-page entry can have a raw font's size; its name then decides), the
// raw font, which any size of 256 glyphs is, last.
constexpr auto kFormats = std::to_array<FontFormat>({
    {.name = "PSF",
     .description = "PSF 1 and 2",
     .endings = kPsfEndings,
     .sniff = [](std::string_view bytes, bool) { return IsPsf1(bytes) || IsPsf2(bytes); },
     .read =
         [](std::string_view bytes) {
           DecodedFont decoded = OfFont(ReadPsf(bytes));
           // A Font has no place for the version, so it is kept beside it.
           decoded.psfVersion = IsPsf2(bytes) ? 2 : 1;
           return decoded;
         },
     .output = Output::kFont,
     .write =
         [](const Font& font, const WriteSettings& settings) {
           // Version 2 is written unless the settings ask for version 1.
           return settings.psf1 ? WritePsf1(font) : WritePsf2(font);
         },
     .takesUnknownCharacters = true},
    {.name = "BDF",
     .description = "BDF",
     .endings = kBdfEndings,
     .sniff = [](std::string_view bytes, bool) { return LooksLikeBdf(bytes); },
     .read =
         [](std::string_view bytes) {
           BdfFont bdf = ReadBdf(bytes);
           // Moves only the font out of `bdf`; its other members are still whole for the next two
           // lines.
           DecodedFont decoded = OfFont(std::move(bdf.font));
           decoded.unknownCharset = std::move(bdf.unknownCharset);
           decoded.leftOut = bdf.leftOut;
           return decoded;
         },
     .output = Output::kFont,
     .write = [](const Font& font,
                 const WriteSettings& settings) { return WriteBdf(font, settings.name); }},
    {.name = "GNU Unifont .hex",
     .description = "GNU Unifont",
     .endings = kHexEndings,
     .sniff = [](std::string_view bytes, bool) { return LooksLikeUnifontHex(bytes); },
     .read =
         [](std::string_view bytes) {
           HexFont hex = ReadUnifontHex(bytes);
           DecodedFont decoded = OfFont(std::move(hex.font));
           decoded.leftOut = hex.leftOut;
           return decoded;
         },
     .output = Output::kFont,
     .write = [](const Font& font, const WriteSettings&) { return WriteUnifontHex(font); },
     .held = GlyphsHeld::kNamed},
    {.name = "DOS font program",
     .description = "DOS font program",
     .endings = kComEndings,
     .sniff = [](std::string_view bytes,
                 bool namedSo) { return namedSo || LooksLikeDosProgram(bytes); },
     .read =
         [](std::string_view bytes) {
           DosProgram program = ReadDosProgram(bytes);
           DecodedFont decoded = OfFont(std::move(program.font));
           decoded.residentProgram = program.resident;
           return decoded;
         },
     .output = Output::kFont,
     .write =
         [](const Font& font, const WriteSettings& settings) {
           // Only these two settings reach the program. The code page comes from the font itself.
           return WriteDosProgram(font, {.resident = settings.resident, .name = settings.name});
         },
     .byteOrder = true,
     .held = GlyphsHeld::kFirst256,
     .residentForm = true},
    {.name = "code-page file",
     .description = "DOS code-page files",
     .endings = kCpiEndings,
     .sniff =
         [](std::string_view bytes, bool namedSo) {
           // For example, 4096 bytes (256 glyphs of 16 rows) that also look like a code-page entry
           // are read as one when the path ends in .cp, and otherwise fall through to the raw
           // font.
           return LooksLikeCpi(bytes) && (namedSo || !IsRawFontSize(bytes.size()));
         },
     .read =
         [](std::string_view bytes) {
           // Fills `cpi` and not `font`: the file can hold several code pages and heights, and one
           // must be chosen, as TakeCpiFont does, before there is a single font.
           DecodedFont decoded;
           decoded.cpi = ReadCpi(bytes);
           return decoded;
         }},
    {.name = "raw font",
     .description = "raw fonts",
     .endings = kRawEndings,
     .numberedHeights = true,
     .sniff = [](std::string_view bytes, bool) { return IsRawFontSize(bytes.size()); },
     .read = [](std::string_view bytes) { return OfFont(ReadRawFont(bytes)); },
     .output = Output::kFont,
     .write = [](const Font& font, const WriteSettings&) { return WriteRawFont(font); },
     .byteOrder = true,
     .held = GlyphsHeld::kFirst256},
    {.name = "PNG sheet",
     .description = "PNG picture sheet",
     .endings = kPngEndings,
     .output = Output::kPicture,
     .byteOrder = true,
     .held = GlyphsHeld::kFirst256},
});

// Folds ASCII letters of `s` only, so "A.PSF" ends with ".psf", but a suffix in upper case would
// never match. An empty suffix matches nothing, where otherwise it would match any path.
bool EndsWithIgnoringCase(std::string_view s, std::string_view suffix) {
  if (suffix.empty() || s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

// ".f01" to ".f32": a raw font of that many rows, as DOS names .F08, .F14
// and .F16.
std::optional<int> NumberedHeight(std::string_view path) {
  // The ending is exactly four characters, a dot, an f and two digits: "vga.F14" gives 14, while
  // "vga.f8" gives nothing.
  if (path.size() < 4) return std::nullopt;
  std::string_view end = path.substr(path.size() - 4);
  if (end[0] != '.' || (end[1] != 'f' && end[1] != 'F')) return std::nullopt;
  if (end[2] < '0' || end[2] > '9' || end[3] < '0' || end[3] > '9') return std::nullopt;
  int height = (end[2] - '0') * 10 + (end[3] - '0');
  // Two digits can say 00 or 33 to 99, which are no glyph heights.
  if (height < 1 || height > kMaxGlyphHeight) return std::nullopt;
  return height;
}

// The separator goes in only between items, so a list can be built up from an empty string.
std::string Joined(const std::string& list, std::string_view more) {
  return list.empty() ? std::string(more) : list + ", " + std::string(more);
}

}  // namespace

std::span<const FontFormat> AllFormats() {
  return kFormats;
}

std::optional<NamedFormat> FormatNamedBy(std::string_view path) {
  std::optional<NamedFormat> found;
  // Starting from 0 with a strict comparison, an empty suffix is never taken, and of two equally
  // long matches the earlier row stays.
  std::size_t longest = 0;
  for (const FontFormat& format : kFormats) {
    for (const Ending& ending : format.endings) {
      if (ending.suffix.size() > longest && EndsWithIgnoringCase(path, ending.suffix)) {
        longest = ending.suffix.size();
        // The pointer stays valid after the return, as it points into the constant table and not
        // at a copy.
        found = NamedFormat{&format, ending.gzip, ending.impliedHeight};
      }
    }
    std::optional<int> height = format.numberedHeights ? NumberedHeight(path) : std::nullopt;
    // A numbered ending counts as its four characters, so a listed ending of four or more that
    // also matches takes precedence.
    if (height && longest < 4) {
      longest = 4;
      found = NamedFormat{&format, false, height};
    }
  }
  return found;
}

const FontFormat* FormatOfContent(std::string_view bytes, std::string_view path) {
  std::optional<NamedFormat> named = FormatNamedBy(path);
  for (const FontFormat& format : kFormats) {
    // Comparing addresses is enough, because both functions walk the same table. A path that names
    // no format leaves this false for each row.
    bool namedSo = named && named->format == &format;
    // The PNG row has neither function and is passed over before a call. The name is only a hint
    // given to the row's test, so a PSF font named .bdf is still found as PSF.
    if (format.sniff && format.read && format.sniff(bytes, namedSo)) return &format;
  }
  return nullptr;
}

std::string EndingsText(const FontFormat& format) {
  std::string text;
  for (const Ending& ending : format.endings) {
    if (!ending.suffix.empty()) text = Joined(text, ending.suffix);
  }
  // The numbered endings are no entries in the list, so they are added by hand: the raw font gives
  // ".fon, .f01 to .f32". The range must agree with what NumberedHeight accepts.
  if (format.numberedHeights) text = Joined(text, ".f01 to .f32");
  return text;
}

std::string ReadFormatsText() {
  std::string text;
  for (const FontFormat& format : kFormats) {
    if (format.read) text = Joined(text, format.name);
  }
  return text;
}

std::string OutputEndingsText() {
  std::string text;
  for (const FontFormat& format : kFormats) {
    // Pictures count as output too, so .png is among the endings.
    if (format.output != Output::kNone) text = Joined(text, EndingsText(format));
  }
  return text;
}

std::string UnknownCharactersFormatsText() {
  std::string text;
  for (const FontFormat& format : kFormats) {
    if (format.output != Output::kNone && format.takesUnknownCharacters)
      text = Joined(text, format.name);
  }
  return text;
}

std::string RawEndingFor(int height) {
  // Adding 100 and dropping the first digit keeps the leading zero: 8 becomes "108", then "08",
  // and so ".f08". Heights from 1 to 32 come back unchanged through FormatNamedBy; above 99 the
  // result would be wrong.
  return height == 16 ? ".fon" : ".f" + std::to_string(100 + height).substr(1);
}

}  // namespace fontformats
