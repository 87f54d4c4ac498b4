// What the tests of the DOS view and of the DOS kernel share: a world whose
// current directory is a folder below the temporary root, folders made on
// the host, and the names a search finds.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/machine/Pc.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

inline std::vector<std::string> Names(const std::vector<platform::dos::DosEntry>& entries) {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const platform::dos::DosEntry& entry : entries) names.push_back(entry.name);
  return names;
}

// The DOS names a search finds, or the error as "error N".
inline std::vector<std::string> FindNames(platform::machine::Pc& pc, const std::string& search,
                                          std::uint16_t mask) {
  std::vector<platform::dos::DosEntry> found;
  std::uint16_t error = pc.FileSystem().Find(search, mask, found);
  if (error) return {"error " + std::to_string(error)};
  return Names(found);
}

inline void MakeFolder(const std::filesystem::path& path) {
  std::filesystem::create_directories(path);
}

// A world whose current directory of C: is a folder below the temporary root.
struct WorldInFolder {
  explicit WorldInFolder(const std::string& below, const std::string& drives = "")
      : driveSettings("C=" + folder.Path().string() + drives) {
    MakeFolder(folder.Path() / below);
    pc = std::make_unique<platform::machine::Pc>(
        display, platform::machine::PcSettings{.drives = driveSettings.c_str(),
                                               .hostCwd = (folder.Path() / below).string()});
  }
  TempFolder folder;
  std::string driveSettings;
  platform::display::HeadlessDisplay display;
  std::unique_ptr<platform::machine::Pc> pc;
};

}  // namespace testing_support
