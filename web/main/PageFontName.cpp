// The name a font from the user's disk takes on drive C:, made by the rule
// of a file brought onto a DOS drive (DosNames.h: BroughtInName) over the
// drive as the editor sees it, so that the page puts the font where the
// editor names it: "Lat2-Terminus16.psf.gz" becomes LAT2-TER.FON,
// "žluťoučký kůň.psf" ŽLUŤOUČK.FON. A name that holds another font already
// is left to it, and the new one takes an alias (LAT2-T~1.FON), so that
// opening a font never overwrites one edited before; a name that holds this
// very font (the same file opened again) is its name. Called by the page
// between two runs of the program.
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/display/choice/DisplayChoice.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosNames.h"
#include "platform/text/TextCodec.h"
#include "web/main/PageText.h"

namespace {

namespace dos = platform::dos;

// The extension of a font of the editor, and the name of one whose own name
// leaves no name character.
constexpr const char* kFontExtension = ".FON";
constexpr const char* kNamelessFont = "FONT";

// Whether the host file holds exactly these bytes (read no further than
// their size, whatever the file holds).
bool HoldsExactly(const std::string& hostPath, const std::string& bytes) {
  std::error_code error;
  if (std::filesystem::file_size(hostPath, error) != bytes.size() || error) return false;
  std::ifstream in(hostPath, std::ios::binary);
  const std::string held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return held == bytes;
}

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// The host path on drive C: (UTF-8) for the font the user's file `fileName`
// (UTF-8) became, the converted font at `fontPath`. Gives memory of the
// page's to free; an empty text when no name is left (every alias taken).
extern "C" EMSCRIPTEN_KEEPALIVE char* znakopis_font_name(const char* fileName,
                                                         const char* fontPath) {
  const platform::machine::PcSettings settings = platform::display::PlatformSettings();
  const dos::DosFileSystem files(settings.drives, settings.hostCwd);
  const std::string font = FileBytes(fontPath);
  const auto taken = [&](const std::string& name) {
    const dos::ResolvedName resolved = files.Resolve("C:\\" + name);
    return resolved.exists && !(resolved.regular && HoldsExactly(resolved.hostPath, font));
  };
  // Characters code page 852 lacks become 00h, which no name holds.
  std::optional<std::string> name = dos::dosname::BroughtInName(
      platform::text::Utf8ToCp852(fileName, '\0'), kFontExtension, taken);
  if (!name) name = dos::dosname::BroughtInName(kNamelessFont, kFontExtension, taken);
  return TextForThePage(name ? files.Resolve("C:\\" + *name).hostPath : std::string());
}
