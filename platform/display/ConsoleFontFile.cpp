/*
 * Loads a console font and looks up its glyphs by character. ReadConsoleFontFile reads the whole
 * file into memory, unpacks it if it is gzip and parses it as PSF; a stream or format failure on
 * the way ends in Malformed, whose FatalError names the path. ConsoleFontGlyphs keeps such a font
 * beside an index of its characters.
 */
#include "platform/display/ConsoleFontFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "platform/machine/Errors.h"
#include "platform/text/TextCodec.h"

namespace platform::display {

namespace {

// Console fonts are a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 4 << 20;

[[noreturn]] void Malformed(const std::string& path, const std::string& why) {
  // Reports are CP852 text, like everything the program shows.
  throw machine::FatalError("console font " + text::Utf8ToCp852(path) + ": " + why);
}

}  // namespace

fontformats::Font ReadConsoleFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Malformed(path, std::string("cannot be opened (") + std::strerror(errno) + ")");
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) Malformed(path, "cannot be read");
  try {
    if (fontformats::IsGzip(bytes)) bytes = fontformats::Gunzip(bytes, kMaxFileBytes);
    return fontformats::ReadPsf(bytes);
  } catch (const fontformats::FormatError& e) {
    Malformed(path, e.what());
  }
}

// The index is built from the member, since the parameter is already moved from; font_ must
// therefore stay declared before index_.
ConsoleFontGlyphs::ConsoleFontGlyphs(fontformats::Font font)
    : font_(std::move(font)), index_(font_) {}

std::optional<std::string_view> ConsoleFontGlyphs::GlyphFor(char32_t c) const {
  std::optional<int> glyph = index_.GlyphListing(c);
  // Tests whether a number was found, not its value, so glyph 0 counts as a hit.
  if (!glyph) return std::nullopt;
  return font_.Glyph(*glyph);
}

std::optional<std::string_view> ConsoleFontGlyphs::DrawnGlyphFor(char32_t c) const {
  std::optional<int> glyph = index_.GlyphDrawnFor(c);
  if (!glyph) return std::nullopt;
  return font_.Glyph(*glyph);
}

}  // namespace platform::display
