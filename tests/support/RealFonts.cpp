#include "tests/support/RealFonts.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <system_error>

#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"
#include "fontformats/Gzip.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"

namespace testing_support {

namespace {

constexpr std::uintmax_t kRawFontBytes = 4096;
constexpr int kGlyphRows = 16;
// The code page the converter puts a Unicode font in for a .FON file.
constexpr int kFonCodePage = 852;
// No console font comes near this; larger files are no fonts to look into.
constexpr std::uintmax_t kLargestFontFile = 1u << 20;

bool NamedAsRawFont(const std::filesystem::path& path) {
  std::string ending = path.extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ending == ".f16" || ending == ".fon";
}

// The 8×16 PSF font in `bytes` (gzip'd or not) as a raw font; nothing for
// any other file.
std::optional<std::string> RawFontOfPsf(std::string bytes) {
  try {
    if (fontformats::IsGzip(bytes)) bytes = fontformats::Gunzip(bytes);
    if (!fontformats::IsPsf1(bytes) && !fontformats::IsPsf2(bytes)) return std::nullopt;
    fontformats::Font font = fontformats::ReadPsf(bytes);
    if (font.height != kGlyphRows) return std::nullopt;
    if (font.HasUnicodeTable()) font = fontformats::ToCodePage(font, kFonCodePage).font;
    return fontformats::WriteRawFont(font);
  } catch (const fontformats::FormatError&) {
    return std::nullopt;  // glyphs wider than 8 pixels, or no font at all
  }
}

// "Lat2-Terminus16.psf.gz" -> "Lat2-Terminus16.F16".
std::string RawNameOf(const std::filesystem::path& source) {
  std::filesystem::path name = source.filename();
  if (name.extension() == ".gz") name = name.stem();
  return name.stem().string() + ".F16";
}

}  // namespace

RealFonts::RealFonts() : RealFonts(ZNAKOPIS_FONT_FOLDER) {}

RealFonts::RealFonts(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder_, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::uintmax_t size = it->file_size(error);
    if (size == kRawFontBytes && NamedAsRawFont(it->path())) {
      files_.push_back(it->path());
      continue;
    }
    if (size > kLargestFontFile) continue;
    std::optional<std::string> raw = RawFontOfPsf(ReadHostFile(it->path()));
    if (!raw) continue;
    if (!converted_) converted_ = std::make_unique<TempFolder>("znakopis-fonts-XXXXXX");
    const std::filesystem::path path = converted_->Path() / RawNameOf(it->path());
    WriteHostFile(path, *raw);
    files_.push_back(path);
  }
  std::sort(files_.begin(), files_.end());
}

std::size_t RealFonts::MinimumOfTheBuildsFolder() {
  return ZNAKOPIS_FONT_FOLDER_MINIMUM;
}

std::string RealFonts::NoneText() const {
  return "no 8×16 font in " + folder_.string() +
         " (ZNAKOPIS_FONT_FOLDER: the shared collection, or the console fonts of Debian's "
         "console-setup-linux and console-data)";
}

}  // namespace testing_support
