#include "convert/InputFont.h"

#include <algorithm>

#include "codepages/CodePages.h"
#include "convert/ConvertError.h"
#include "fontformats/Bdf.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"

namespace convert {

namespace {

DecodedInput Decode(const std::string& path, std::string_view fileBytes) {
  DecodedInput input;
  std::string uncompressed;
  std::string_view bytes = fileBytes;
  if (fontformats::IsGzip(fileBytes)) {
    uncompressed = fontformats::Gunzip(fileBytes);
    bytes = uncompressed;
    input.gzip = true;
  }
  std::optional<FileKind> kind = InputKindOf(bytes, path);
  if (!kind) {
    throw ConvertError(path,
                       "not a font the converter reads (raw, PSF, BDF, .hex or code-page "
                       "file; " +
                           std::to_string(bytes.size()) + " bytes)");
  }
  input.kind = *kind;
  switch (*kind) {
    case FileKind::kPsf:
      input.psfVersion = fontformats::IsPsf2(bytes) ? 2 : 1;
      input.font = fontformats::ReadPsf(bytes);
      break;
    case FileKind::kBdf: {
      fontformats::BdfFont bdf = fontformats::ReadBdf(bytes);
      input.font = std::move(bdf.font);
      input.unknownCharset = std::move(bdf.unknownCharset);
      break;
    }
    case FileKind::kHex: {
      fontformats::HexFont hex = fontformats::ReadUnifontHex(bytes);
      input.font = std::move(hex.font);
      input.wideGlyphsSkipped = hex.wideGlyphsSkipped;
      break;
    }
    case FileKind::kCpi:
      input.cpi = fontformats::ReadCpi(bytes);
      break;
    case FileKind::kRaw:
      input.font = fontformats::ReadRawFont(bytes);
      break;
    case FileKind::kPng:
      throw ConvertError(path, "PNG pictures are written only, never read");
  }
  return input;
}

int ChooseCpiPage(const fontformats::CpiFile& cpi, const Options& options) {
  if (options.cpiPage) return *options.cpiPage;
  for (const auto& page : cpi.codePages) {
    if (options.codePage == page.codePage && page.isScreen) return page.codePage;
  }
  for (const auto& page : cpi.codePages) {
    if (page.isScreen && !page.fonts.empty()) return page.codePage;
  }
  return cpi.codePages.empty() ? 0 : cpi.codePages.front().codePage;
}

int ChooseCpiSize(const fontformats::CpiFile& cpi, int codePage, const Options& options) {
  if (options.cpiSize) return *options.cpiSize;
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
                          : "the character set " + charset + " is not one the converter knows") +
         "; give the code page its glyphs follow with --codepage (" +
         codepages::KnownCodePageList() + ")";
}

DecodedInput DecodeInput(const std::string& path, std::string_view fileBytes) {
  try {
    return Decode(path, fileBytes);
  } catch (const fontformats::FormatError& e) {
    // A raw font's first glyphs can happen to start like another format's
    // magic; named as a raw font and of a raw font's size, it is one.
    std::optional<OutputKind> named = OutputKindOf(path);
    if (named && named->kind == FileKind::kRaw && fontformats::IsRawFontSize(fileBytes.size())) {
      DecodedInput raw;
      raw.font = fontformats::ReadRawFont(fileBytes);
      return raw;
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
  if (input.unknownCharset && !options.codePage) {
    throw ConvertError(path, UnknownCharsetReason(*input.unknownCharset));
  }
  fontformats::Font font = *input.font;
  // Glyphs that say nothing of their characters are in byte order.
  if (!font.HasUnicodeTable() && !font.codePage && font.GlyphCount() >= 256) {
    font.codePage = options.codePage.value_or(kDefaultCodePage);
  }
  return font;
}

}  // namespace convert
