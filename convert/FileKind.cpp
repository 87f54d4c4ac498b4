/*
 * Settles a file's format in two independent ways: an output's by how its name ends, an input's by
 * testing its bytes, with the name breaking one tie. The name side tries a table of fixed endings
 * and then the numbered raw endings. The byte side runs its tests in a fixed order and leaves the
 * raw font, which has nothing but its size to show, for last. An empty result means no match, and
 * reporting that is left to the caller.
 */
#include "convert/FileKind.h"

#include <array>

#include "fontformats/Bdf.h"
#include "fontformats/Cpi.h"
#include "fontformats/Psf.h"
#include "fontformats/RawFont.h"
#include "fontformats/UnifontHex.h"

namespace convert {

namespace {

// The suffix has to be written in lower case, since the comparison lowers the path's letters and
// not the suffix's.
struct Ending {
  std::string_view suffix;
  OutputKind kind;
};

// Longest endings first, so that ".psf.gz" is found before ".gz" would be.
constexpr std::array<Ending, 8> kEndings = {{
    {".psfu.gz", {FileKind::kPsf, true, std::nullopt}},
    {".psf.gz", {FileKind::kPsf, true, std::nullopt}},
    {".psfu", {FileKind::kPsf, false, std::nullopt}},
    {".psf", {FileKind::kPsf, false, std::nullopt}},
    {".fon", {FileKind::kRaw, false, 16}},
    {".bdf", {FileKind::kBdf, false, std::nullopt}},
    {".hex", {FileKind::kHex, false, std::nullopt}},
    {".png", {FileKind::kPng, false, std::nullopt}},
}};

// Lowers just A to Z, so the result doesn't depend on the locale.
bool EndsWithIgnoringCase(const std::string& s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = s[s.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

// ".f01" to ".f32": a raw font of that many rows, as DOS names .F08, .F14
// and .F16.
std::optional<int> RawHeightEnding(const std::string& path) {
  if (path.size() < 4) return std::nullopt;
  std::string_view end = std::string_view(path).substr(path.size() - 4);
  if (end[0] != '.' || (end[1] != 'f' && end[1] != 'F')) return std::nullopt;
  if (end[2] < '0' || end[2] > '9' || end[3] < '0' || end[3] > '9') return std::nullopt;
  // ".f14" gives 1 * 10 + 4 = 14; ".f00" passes the digit test but is refused below as height 0.
  int height = (end[2] - '0') * 10 + (end[3] - '0');
  if (height < 1 || height > fontformats::kMaxGlyphHeight) return std::nullopt;
  return height;
}

std::optional<OutputKind> OutputKindOf(const std::string& path) {
  for (const Ending& ending : kEndings) {
    if (EndsWithIgnoringCase(path, ending.suffix)) return ending.kind;
  }
  // ".fon" can't reach a height here: its last two characters are no digits.
  if (std::optional<int> height = RawHeightEnding(path))
    return OutputKind{FileKind::kRaw, false, height};
  return std::nullopt;
}

std::string RawEndingFor(int height) {
  // Adding 100 and dropping the first digit keeps a leading zero: 8 becomes "108", then ".f08".
  // This holds for heights up to 99.
  return height == 16 ? ".fon" : ".f" + std::to_string(100 + height).substr(1);
}

std::optional<FileKind> InputKindOf(std::string_view bytes, const std::string& path) {
  if (fontformats::IsPsf1(bytes) || fontformats::IsPsf2(bytes)) return FileKind::kPsf;
  if (fontformats::LooksLikeBdf(bytes)) return FileKind::kBdf;
  if (fontformats::LooksLikeUnifontHex(bytes)) return FileKind::kHex;
  // A bare code-page entry (console-data's .cp) could have a raw font's
  // size; its name decides.
  bool cpiName = EndsWithIgnoringCase(path, ".cpi") || EndsWithIgnoringCase(path, ".cp");
  // Content that looks like a code-page file but has a raw font's size and neither name goes on to
  // the raw test.
  if (fontformats::LooksLikeCpi(bytes) && (cpiName || !fontformats::IsRawFontSize(bytes.size())))
    return FileKind::kCpi;
  if (fontformats::IsRawFontSize(bytes.size())) return FileKind::kRaw;
  return std::nullopt;
}

const char* KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kRaw:
      return "raw font";
    case FileKind::kPsf:
      return "PSF";
    case FileKind::kBdf:
      return "BDF";
    case FileKind::kHex:
      return "GNU Unifont .hex";
    case FileKind::kCpi:
      return "code-page file";
    case FileKind::kPng:
      return "PNG";
  }
  // With no default case above, a compiler can warn about a kind that has no name yet.
  return "?";
}

}  // namespace convert
