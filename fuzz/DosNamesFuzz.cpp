// DOS names and aliases over a temporary host folder. Input: lines. A line
// "+NAME" is a host file created after the first listing (a change in the
// folder); ">NAME" is a DOS name (CP852 bytes) resolved and searched; any
// other line is a host file created at the start. Host names holding "/" or
// NUL, "." and "..", empty ones and those over 255 bytes are left out; at
// most kMaxFiles files are made. Every file holds its own host name.
//
// The drives: C: and D: are two folders side by side, a file beside them
// that neither may reach; C:'s current directory is a subfolder of it, where
// the files are made.
//
// Invariants: a listing never returns two entries for one name or one file;
// every listed name opens its own file, and after the folder changed still
// opens the same one (unless a new real 8.3 name now claims it); a resolved
// name never leaves its drive.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/text/Cp852Case.h"
#include "platform/text/TextCodec.h"
#include "tests/support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::dos::DosFileSystem;
using testing_support::ReadHostFile;
using testing_support::WriteHostFile;

constexpr std::size_t kMaxFiles = 32;
constexpr std::size_t kMaxHostName = 255;
constexpr std::uint16_t kEveryEntry =
    platform::dos::attr::kHidden | platform::dos::attr::kSystem | platform::dos::attr::kDirectory;

struct Script {
  std::vector<std::string> firstFiles;
  std::vector<std::string> laterFiles;
  std::vector<std::string> dosNames;
};

bool UsableHostName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxHostName && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

Script ParseScript(std::string_view input) {
  Script script;
  std::size_t files = 0;
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (!line.empty() && line.front() == '>') {
      script.dosNames.emplace_back(line.substr(1));
      continue;
    }
    bool later = !line.empty() && line.front() == '+';
    if (later) line.remove_prefix(1);
    if (!UsableHostName(line) || files == kMaxFiles) continue;
    ++files;
    (later ? script.laterFiles : script.firstFiles).emplace_back(line);
  }
  return script;
}

// The files of a listing of the current directory, by DOS name: what each
// opens (the host name the file holds).
std::map<std::string, std::string> ListFiles(const DosFileSystem& dos) {
  std::vector<platform::dos::DosEntry> entries;
  dos.Find("*.*", kEveryEntry, entries);
  std::map<std::string, std::string> files;
  std::set<std::string> names;
  std::set<std::string> opened;
  for (const auto& entry : entries) {
    fuzz::Check(names.insert(entry.name).second, "a listing names each entry once");
    if (entry.attribute & platform::dos::attr::kDirectory) continue;
    platform::dos::ResolvedName resolved = dos.Resolve(entry.name);
    fuzz::Check(resolved.error == 0 && resolved.exists, "a listed name resolves to its file");
    std::string content = ReadHostFile(resolved.hostPath);
    fuzz::Check(content == fs::path(resolved.hostPath).filename().string(),
                "a listed name opens a file of the listed folder");
    fuzz::Check(opened.insert(content).second, "a listing never shows one file twice");
    files[entry.name] = content;
  }
  return files;
}

bool Inside(const fs::path& path, const fs::path& root) {
  std::string p = fs::weakly_canonical(path).string();
  std::string r = fs::weakly_canonical(root).string();
  return p == r || p.starts_with(r + "/");
}

void CheckStaysOnItsDrive(const DosFileSystem& dos, const std::string& dosName,
                          const fs::path& driveC, const fs::path& driveD) {
  std::vector<platform::dos::DosEntry> found;
  dos.Find(dosName, kEveryEntry, found);
  platform::dos::ResolvedName resolved = dos.Resolve(dosName);
  if (resolved.error != 0 || resolved.hostPath == "/dev/null") return;
  char letter = 'C';
  if (dosName.size() >= 2 && dosName[1] == ':') letter = static_cast<char>(dosName[0] & ~0x20);
  fuzz::Check(letter == 'C' || letter == 'D', "only configured drives resolve");
  fuzz::Check(Inside(resolved.hostPath, letter == 'C' ? driveC : driveD),
              "a name never leaves its drive");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script = ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  testing_support::TempFolder root;
  const fs::path driveC = root.Path() / "c";
  const fs::path driveD = root.Path() / "d";
  const fs::path folder = driveC / "deep";
  fs::create_directories(folder);
  fs::create_directories(driveD);
  WriteHostFile(root.Path() / "OUTSIDE.FON", "OUTSIDE.FON");
  for (const auto& name : script.firstFiles) WriteHostFile(folder / name, name);

  const std::string drives = "C=" + driveC.string() + ",D=" + driveD.string();
  DosFileSystem dos(drives.c_str(), folder.string());
  std::map<std::string, std::string> before = ListFiles(dos);

  for (const auto& name : script.laterFiles) WriteHostFile(folder / name, name);
  std::map<std::string, std::string> after = ListFiles(dos);
  std::set<std::string> claimed;
  for (const auto& name : script.laterFiles) {
    claimed.insert(platform::text::UpperCp852(platform::text::Utf8ToCp852(name)));
  }
  for (const auto& [alias, opens] : before) {
    if (claimed.count(alias)) continue;
    auto now = after.find(alias);
    fuzz::Check(now != after.end() && now->second == opens,
                "a name keeps leading to its file after the folder changed");
  }

  for (const auto& name : script.dosNames) CheckStaysOnItsDrive(dos, name, driveC, driveD);
  return 0;
}
