// The real 8×16 fonts the tests read, from the folder the build names
// (ZNAKOPIS_FONT_FOLDER): the shared collection of raw fonts beside the
// source tree where it is there, else the console fonts that Debian's
// console-setup-linux and console-data install. Every raw font of 4096 bytes
// there or below (named .F16 or .FON, in any case) is taken where it lies,
// never written; every PSF font of 8×16 glyphs (gzip'd or not) becomes a raw
// font as the converter makes a .FON of it: its first 256 glyphs, put in code
// page 852's order when it has a Unicode table. Those are written to a
// temporary folder that the object owns, each under its source's name with
// the ending .F16 ("Lat2-Terminus16.F16").
//
// Usage: RealFonts fonts;
//        ZNAKOPIS_NEEDS(!fonts.Files().empty(), fonts.NoneText());
//        for (const auto& path : fonts.Files()) { ... ReadHostFile(path) ... }
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace testing_support {

class RealFonts {
 public:
  // Reads the folder the build names.
  RealFonts();
  // Reads `folder` instead.
  explicit RealFonts(const std::filesystem::path& folder);

  // The raw 4096-byte fonts, sorted by path.
  const std::vector<std::filesystem::path>& Files() const { return files_; }
  const std::filesystem::path& Folder() const { return folder_; }
  // Why there are none, for ZNAKOPIS_NEEDS.
  std::string NoneText() const;
  // How many fonts the folder the build names must give at least (the shared
  // collection 600, Debian's console fonts 150), so that a test that reads
  // them all notices a folder that lost most of them.
  static std::size_t MinimumOfTheBuildsFolder();

 private:
  std::filesystem::path folder_;
  std::unique_ptr<TempFolder> converted_;
  std::vector<std::filesystem::path> files_;
};

}  // namespace testing_support
