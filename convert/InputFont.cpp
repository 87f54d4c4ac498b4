/*
 * Turns a file's bytes into the one font to convert. DecodeInput uncompresses gzip data,
 * recognises the format and runs its reader, with the file's name as a second chance when that
 * fails; ChooseFont then takes one font out of a code-page file, or gives a font in byte order its
 * code page. Both turn a FormatError into a ConvertError that names the path. Convert asks
 * CharactersUnknown only about ChooseFont's result, which by then has any default code page filled
 * in.
 */
#include "convert/InputFont.h"

#include <algorithm>

#include "codepages/CodePages.h"
#include "convert/ConvertError.h"
#include "convert/GlyphReports.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "quoting/ShellQuoting.h"

namespace convert {

namespace {

DecodedInput Decode(const std::string& path, std::string_view fileBytes) {
  DecodedInput input;
  // Owns the data that bytes views after gunzipping, so it has to live until the reader has run.
  std::string uncompressed;
  std::string_view bytes = fileBytes;
  if (fontformats::IsGzip(fileBytes)) {
    uncompressed = fontformats::Gunzip(fileBytes);
    bytes = uncompressed;
    input.gzip = true;
  }
  input.format = fontformats::FormatOfContent(bytes, path);
  if (!input.format) {
    throw ConvertError(path, "not a font the converter reads (" + fontformats::ReadFormatsText() +
                                 "; " + std::to_string(bytes.size()) + " bytes)");
  }
  // Assigns only the base part, which keeps the format and the gzip flag set above.
  static_cast<fontformats::DecodedFont&>(input) = input.format->read(bytes);
  return input;
}

int ChooseCpiPage(const fontformats::CpiFile& cpi, const Options& options) {
  if (options.cpiPage) return *options.cpiPage;
  // Without --codepage this comparison is false for each page. A match is taken even if it holds
  // no fonts.
  for (const auto& page : cpi.codePages) {
    if (options.codePage == page.codePage && page.isScreen) return page.codePage;
  }
  // Otherwise the first screen page with fonts is taken, then the file's first page of whatever
  // kind, then 0 when there are no pages.
  for (const auto& page : cpi.codePages) {
    if (page.isScreen && !page.fonts.empty()) return page.codePage;
  }
  return cpi.codePages.empty() ? 0 : cpi.codePages.front().codePage;
}

int ChooseCpiSize(const fontformats::CpiFile& cpi, int codePage, const Options& options) {
  if (options.cpiSize) return *options.cpiSize;
  // Only fonts 8 pixels wide count, over all entries with this code page number. Heights 8 and 14
  // give 14; 8, 16 and 19 give 16, which ends the search at once.
  int tallest = 0;
  for (const auto& page : cpi.codePages) {
    if (page.codePage != codePage) continue;
    for (const auto& font : page.fonts) {
      if (font.width != 8) continue;
      if (font.height == 16) return 16;
      tallest = std::max(tallest, font.height);
    }
  }
  return tallest > 0 ? tallest : 16;
}

}  // namespace

std::string UnknownCharsetReason(const std::string& charset) {
  return (charset.empty() ? std::string("the font names no character set")
                          : "the character set " + quoting::ShellEscaped(charset) +
                                " is not one the converter knows") +
         "; give the code page its glyphs follow with --codepage (" +
         codepages::KnownCodePageList() + ")";
}

bool CharactersUnknown(const fontformats::Font& font) {
  // 255 glyphs with neither table nor code page are unknown; 256 are not, as they can fill a code
  // page in byte order.
  return !font.HasUnicodeTable() && !font.codePage && font.GlyphCount() < 256;
}

std::string UnknownCharactersReason(const fontformats::Font& font) {
  const int glyphs = font.GlyphCount();
  return Counted(static_cast<std::size_t>(glyphs), "glyph") +
         " and no Unicode table: fewer than the 256 of a code page, so which characters " +
         (glyphs == 1 ? "it shows" : "they show") + " is unknown";
}

DecodedInput DecodeInput(const std::string& path, std::string_view fileBytes) {
  try {
    return Decode(path, fileBytes);
  } catch (const fontformats::FormatError& e) {
    // A file's first bytes can happen to start like another format (a raw
    // font's first glyphs like a magic); when its name says a format that
    // takes the whole file as it is, it is a file of that format.
    std::optional<fontformats::NamedFormat> named = fontformats::FormatNamedBy(path);
    // Content of no recognised format does not get here, since its ConvertError passes the catch.
    // A name can pick a format without a reader, hence the test of read; names that promise gzip
    // are excluded because this attempt reads the file's bytes as they are.
    if (named && named->format->read && !named->gzip && named->format->sniff(fileBytes, true)) {
      try {
        DecodedInput input;
        input.format = named->format;
        static_cast<fontformats::DecodedFont&>(input) = input.format->read(fileBytes);
        return input;
      } catch (const fontformats::FormatError&) {
        // the first error names what the content looked like
      }
    }
    throw ConvertError(path, e.what());
  }
}

fontformats::Font ChooseFont(const std::string& path, const DecodedInput& input,
                             const Options& options) {
  if (input.cpi) {
    int page = ChooseCpiPage(*input.cpi, options);
    int size = ChooseCpiSize(*input.cpi, page, options);
    try {
      return fontformats::TakeCpiFont(*input.cpi, page, size);
    } catch (const fontformats::FormatError& e) {
      throw ConvertError(path, e.what());
    }
  }
  // With --codepage the user has said what the glyphs follow, so an unknown character set no
  // longer stops the conversion.
  if (input.unknownCharset && !options.codePage) {
    throw ConvertError(path, UnknownCharsetReason(*input.unknownCharset));
  }
  fontformats::Font font = *input.font;
  // Glyphs that say nothing of their characters are in byte order.
  if (!font.HasUnicodeTable() && !font.codePage && font.GlyphCount() >= 256) {
    // Smaller fonts get no code page even with --codepage, so CharactersUnknown stays true for
    // them and Convert refuses that option.
    font.codePage = options.codePage.value_or(kDefaultCodePage);
  }
  return font;
}

}  // namespace convert
