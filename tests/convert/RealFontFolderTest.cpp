// The real fonts the tests read (tests/support/RealFonts.h) from a folder of
// Debian's console fonts: each 8×16 PSF font, gzip'd or not, becomes the very
// .FON file the converter makes of it; a raw font is taken where it lies;
// fonts of other heights and files that are no fonts are left out.
#include <gtest/gtest.h>

#include <map>

#include "fontformats/Gzip.h"
#include "tests/convert/ConvertHarness.h"
#include "tests/support/Needs.h"
#include "tests/support/RealFonts.h"

namespace convert {
namespace {

using testing_support::ReadHostFile;
using testing_support::TempFolder;
using testing_support::WriteHostFile;

TEST(RealFontFolder, PsfFontsBecomeTheConvertersFonFilesRawFontsStayWhereTheyLie) {
  const std::filesystem::path debian = "/usr/share/consolefonts";
  // A font with a Unicode table, one without, one of 512 glyphs with
  // sequences in its table, and one of 14 rows.
  const std::vector<std::string> sources = {"default8x16.psf.gz", "cp866-8x16.psf.gz",
                                            "FullCyrAsia-Fixed16.psf.gz", "Lat2-Terminus14.psf.gz"};
  for (const std::string& name : sources) {
    ZNAKOPIS_NEEDS(std::filesystem::exists(debian / name),
                   "console-setup-linux or console-data is not installed: no " + name);
  }
  TempFolder folder;
  for (const std::string& name : sources) {
    std::filesystem::copy_file(debian / name, folder.Path() / name);
  }
  // The same font uncompressed, in a folder below; a raw font; a file of a
  // raw font's size that is no font by its name.
  WriteHostFile(folder.Path() / "below" / "plain.psf",
                fontformats::Gunzip(ReadHostFile(debian / "default8x16.psf.gz")));
  std::string raw(4096, '\0');
  for (std::size_t at = 0; at < raw.size(); ++at) raw[at] = static_cast<char>(at * 7 / 3);
  WriteHostFile(folder.Path() / "below" / "OWN.F16", raw);
  WriteHostFile(folder.Path() / "notes.txt", std::string(4096, 'x'));

  const testing_support::RealFonts fonts(folder.Path());
  std::map<std::string, std::filesystem::path> byName;
  for (const auto& path : fonts.Files()) byName[path.filename().string()] = path;
  const std::map<std::string, std::filesystem::path> converted = {
      {"default8x16.F16", folder.Path() / "default8x16.psf.gz"},
      {"cp866-8x16.F16", folder.Path() / "cp866-8x16.psf.gz"},
      {"FullCyrAsia-Fixed16.F16", folder.Path() / "FullCyrAsia-Fixed16.psf.gz"},
      {"plain.F16", folder.Path() / "below" / "plain.psf"},
  };
  ASSERT_EQ(fonts.Files().size(), converted.size() + 1);
  EXPECT_EQ(byName["OWN.F16"], folder.Path() / "below" / "OWN.F16");
  TempFolder out;
  for (const auto& [name, source] : converted) {
    ASSERT_TRUE(byName.count(name)) << name;
    const std::string fon = (out.Path() / "OUT.FON").string();
    convert_testing::Outcome outcome = convert_testing::Convert({source.string(), fon});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadHostFile(byName[name]), ReadHostFile(fon)) << name;
  }
  // Nothing was written beside the sources.
  EXPECT_EQ(
      convert_testing::FilesIn(folder.Path()),
      (std::vector<std::string>{"FullCyrAsia-Fixed16.psf.gz", "Lat2-Terminus14.psf.gz", "below",
                                "cp866-8x16.psf.gz", "default8x16.psf.gz", "notes.txt"}));
}

}  // namespace
}  // namespace convert
