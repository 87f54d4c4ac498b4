#include "platform/display/StartupFont.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/display/ConsoleFontFile.h"
#include "platform/display/RomFontFile.h"
#include "platform/machine/Errors.h"
#include "platform/text/Cp852.h"
#include "platform/text/TextCodec.h"

namespace platform::display {

namespace {

constexpr int kGlyphHeight = 16;

// console-setup's fonts with the VGA's own shapes, the Central European one
// first: CP852 is a Latin-2 code page.
constexpr auto kVgaFontNames =
    std::to_array<std::string_view>({"Lat2-VGA16", "Uni2-VGA16", "Uni1-VGA16", "Lat15-VGA16"});

// console-data's PC font, complete for the code page 437 symbols.
constexpr std::string_view kFallbackFontName = "default8x16";

constexpr auto kPsfSuffixes =
    std::to_array<std::string_view>({".psf.gz", ".psf", ".psfu.gz", ".psfu"});

std::optional<std::filesystem::path> FindFont(const StartupFontSources& sources,
                                              std::string_view name) {
  for (const auto& folder : sources.fontFolders) {
    for (std::string_view suffix : kPsfSuffixes) {
      std::filesystem::path candidate = folder / (std::string(name) + std::string(suffix));
      std::error_code ignored;
      if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
    }
  }
  return std::nullopt;
}

// Only 8x16 fonts that say which characters their glyphs show can help.
std::optional<ConsoleFontGlyphs> LoadUsableFont(const StartupFontSources& sources,
                                                std::string_view name) {
  std::optional<std::filesystem::path> path = FindFont(sources, name);
  if (!path) return std::nullopt;
  fontformats::Font font = ReadConsoleFontFile(path->string());
  if (font.height != kGlyphHeight || !font.HasUnicodeTable()) return std::nullopt;
  return ConsoleFontGlyphs(std::move(font));
}

// A glyph drawn for the character, from the first font that has one, comes
// before a stand-in (the fallback font draws the double box lines that
// console-setup's fonts only approximate).
std::optional<std::string_view> FindGlyph(const std::vector<ConsoleFontGlyphs>& fonts, char32_t c) {
  for (const ConsoleFontGlyphs& font : fonts) {
    if (auto glyph = font.DrawnGlyphFor(c)) return glyph;
  }
  for (const ConsoleFontGlyphs& font : fonts) {
    if (auto glyph = font.GlyphFor(c)) return glyph;
  }
  return std::nullopt;
}

}  // namespace

StartupFontSources StartupFontSources::FromEnvironment() {
  StartupFontSources sources;
  if (const char* rom = std::getenv("ZNAKOPIS_ROMFONT")) sources.romFontPath = rom;
  return sources;
}

std::string BuildStartupFont(const StartupFontSources& sources,
                             const std::function<void()>& whileWaiting) {
  if (!sources.romFontPath.empty()) return ReadRomFont(sources.romFontPath, whileWaiting);

  std::vector<ConsoleFontGlyphs> fonts;
  for (std::string_view name : kVgaFontNames) {
    if (auto font = LoadUsableFont(sources, name)) fonts.push_back(std::move(*font));
  }
  if (auto font = LoadUsableFont(sources, kFallbackFontName)) fonts.push_back(std::move(*font));
  if (fonts.empty()) {
    std::string folders;
    for (const auto& folder : sources.fontFolders) {
      folders += (folders.empty() ? "" : ", ") + text::Utf8ToCp852(folder.string());
    }
    throw machine::FatalError(
        "no 8x16 console font for the window found in " + folders +
        ": install the package console-setup-linux (and console-data), or set ZNAKOPIS_ROMFONT "
        "to a raw 4096-byte font file");
  }

  std::string glyphs(kRomFontBytes, '\0');
  // Code 00h shows blank on a VGA, whatever a font draws for U+0020.
  for (int code = 1; code < 256; ++code) {
    if (auto glyph = FindGlyph(fonts, text::kCp852ToUnicode[code])) {
      glyphs.replace(static_cast<std::size_t>(code) * kGlyphHeight, kGlyphHeight, *glyph);
    }
  }
  return glyphs;
}

}  // namespace platform::display
