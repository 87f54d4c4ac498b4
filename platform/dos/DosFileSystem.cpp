/*
 * Maps DOS names such as D:\GAMES\SAVE.DAT onto folders and files of the host. A name is split
 * into drive, folders and last component, the folders are walked one by one through the listings
 * of folders_, and the last component is then matched as a search pattern (Find) or turned into
 * one host path (Resolve). Both share the drive table, the current drive and the folder cache.
 * Current folders are kept as host names and translated to DOS names only when asked for. Errors
 * travel in the results as codes, 0 meaning success, and the first one ends the lookup.
 */
#include "platform/dos/DosFileSystem.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/dos/DosNames.h"
#include "platform/dos/FolderCache.h"
#include "platform/dos/HostFolder.h"
#include "platform/text/AsciiCase.h"
#include "platform/text/TextCodec.h"

namespace platform::dos {

namespace {

constexpr int kDriveC = 2;
constexpr int kDriveCount = 26;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Drives count from 0, so 'c' and 'C' both give 2; anything but a letter gives -1, which callers
// must check before using the number.
int DriveOfLetter(char letter) {
  letter = text::UpperAscii(letter);
  if (letter < 'A' || letter > 'Z') return -1;
  return letter - 'A';
}

bool IsHostFolder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folders of path below root, or nothing when path is not inside root.
std::optional<std::vector<std::string>> FoldersBelow(const std::filesystem::path& root,
                                                     const std::filesystem::path& path) {
  // Works on the text of the paths alone. With root /data, /data/games/chess gives {games, chess},
  // /data itself gives an empty list (still inside), and /srv becomes ../srv, which is refused.
  std::filesystem::path relative = path.lexically_relative(root);
  if (relative.empty()) return std::nullopt;
  std::vector<std::string> folders;
  for (const auto& part : relative) {
    std::string name = part.string();
    if (name == "..") return std::nullopt;
    if (name.empty() || name == ".") continue;
    folders.push_back(name);
  }
  return folders;
}

std::optional<dosname::FieldName> FieldOfEntry(const std::string& dosName) {
  return dosname::ToFieldName(dosName, false);
}

// The device name NUL, with or without an extension, names the null device.
bool IsNullDevice(const dosname::FieldName& field) {
  // The first eight characters are the name padded with spaces, so the padding must be compared
  // too: without it NULL would pass as the device.
  return std::string_view(field.data(), 8) == "NUL     ";
}

ResolvedName Failure(std::uint16_t error) {
  ResolvedName resolved;
  resolved.error = error;
  return resolved;
}

}  // namespace

// A DOS name taken apart: drive, whether it starts at the root, the folder
// components and the last component ("" when the name ends in a separator or
// is a bare drive).
struct DosFileSystem::SplitName {
  std::uint16_t error = 0;
  int drive = 0;
  bool absolute = false;
  std::vector<std::string> folders;
  std::string last;
};

// A host folder reached by walking a DOS path.
struct DosFileSystem::Location {
  // The other fields count only while this is 0; WalkFolders fills them in at its very end.
  std::uint16_t error = 0;
  bool atRoot = true;
  std::string hostPath;
};

DosFileSystem::DosFileSystem(const char* driveMappings, const std::string& hostCwd)
    : folders_(std::make_unique<FolderCache>()) {
  // Order matters: C exists before the mappings are read, so that an entry for C can replace it,
  // and the start folder comes last because it is measured against C's final root.
  drives_[kDriveC] = Drive{.hostRoot = "/", .currentFolders = {}};
  if (driveMappings) ConfigureDrives(driveMappings);
  SetStartFolder(hostCwd);
}

// Reads a comma-separated list of letter=folder. From " d = /srv/games/ ,x" drive 3 gets the root
// /srv/games, and "x" is skipped for want of an equals sign. Malformed entries are passed over
// silently, a later entry for the same letter wins, and whether the folder exists is not checked
// until the drive is used.
void DosFileSystem::ConfigureDrives(std::string_view driveMappings) {
  while (!driveMappings.empty()) {
    std::size_t comma = driveMappings.find(',');
    std::string_view entry = driveMappings.substr(0, comma);
    driveMappings =
        comma == std::string_view::npos ? std::string_view{} : driveMappings.substr(comma + 1);

    std::size_t equals = entry.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view letter = Trim(entry.substr(0, equals));
    std::string_view folder = Trim(entry.substr(equals + 1));
    if (letter.size() != 1 || folder.empty() || folder.front() != '/') continue;
    int drive = DriveOfLetter(letter.front());
    if (drive < 0) continue;
    // Normalizing keeps a trailing slash, so it is stripped afterwards; the root "/" alone keeps
    // its own.
    std::string root = std::filesystem::path(folder).lexically_normal().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    drives_[drive] = Drive{.hostRoot = root, .currentFolders = {}};
  }
}

// Only C gets a start folder. When hostCwd is not absolute, or lies outside C's root, C stays at
// its root.
void DosFileSystem::SetStartFolder(const std::string& hostCwd) {
  if (hostCwd.empty() || hostCwd.front() != '/') return;
  Drive& c = drives_[kDriveC];
  std::filesystem::path cwd = std::filesystem::path(hostCwd).lexically_normal();
  std::filesystem::path root(c.hostRoot);
  auto folders = FoldersBelow(root, cwd);
  if (!folders) {
    // The same folder may be reached through symbolic links.
    std::error_code ignored;
    auto realRoot = std::filesystem::weakly_canonical(root, ignored);
    auto realCwd = std::filesystem::weakly_canonical(cwd, ignored);
    if (!ignored) folders = FoldersBelow(realRoot, realCwd);
  }
  if (folders) c.currentFolders = std::move(*folders);
}

bool DosFileSystem::DriveExists(int drive) const {
  return drives_.count(drive) != 0;
}

// Drives 0 and 1 are A and B; WalkFolders uses this to report a missing host folder as a drive
// that is not ready.
bool DosFileSystem::IsDisketteDrive(int drive) const {
  return drive < 2 && DriveExists(drive);
}

bool DosFileSystem::DriveReady(int drive) const {
  auto it = drives_.find(drive);
  return it != drives_.end() && IsHostFolder(it->second.hostRoot);
}

// Gives the path without drive letter or leading backslash: "" at the root, nothing for an unknown
// drive. Each stored host name is looked up in its parent's listing to find its DOS name.
std::optional<std::string> DosFileSystem::CurrentDirectory(int drive) const {
  auto it = drives_.find(drive);
  if (it == drives_.end()) return std::nullopt;
  std::string dosPath;
  std::string hostPath = it->second.hostRoot;
  for (const std::string& folder : it->second.currentFolders) {
    FolderCache::Listing* listing = folders_->List(hostPath);
    if (!listing) break;
    const HostEntry* match = nullptr;
    for (const HostEntry& entry : listing->entries) {
      if (entry.hostName == folder) match = &entry;
    }
    if (!match) break;  // the folder has gone: report as much of the path as is left
    if (!dosPath.empty()) dosPath += '\\';
    dosPath += match->dosName;
    hostPath = JoinHostPath(hostPath, folder);
  }
  return dosPath;
}

DosFileSystem::~DosFileSystem() = default;

DosFileSystem::SplitName DosFileSystem::Split(std::string_view dosName) const {
  SplitName split;
  split.drive = currentDrive_;
  if (dosName.size() >= 2 && dosName[1] == ':') {
    split.drive = DriveOfLetter(dosName[0]);
    dosName.remove_prefix(2);
  }
  // Catches the -1 of a bad letter as well as unmapped drives. WalkFolders relies on it, since its
  // drives_.at throws for a missing drive.
  if (split.drive < 0 || split.drive >= kDriveCount || !DriveExists(split.drive)) {
    split.error = kInvalidDrive;
    return split;
  }
  split.absolute = !dosName.empty() && IsSeparator(dosName.front());
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last component is closed like the others; repeated
  // separators add no empty parts.
  for (std::size_t i = 0; i <= dosName.size(); ++i) {
    if (i == dosName.size() || IsSeparator(dosName[i])) {
      if (i > start) parts.emplace_back(dosName.substr(start, i - start));
      start = i + 1;
    }
  }
  bool endsInSeparator = !dosName.empty() && IsSeparator(dosName.back());
  if (!parts.empty() && !endsInSeparator) {
    split.last = std::move(parts.back());
    parts.pop_back();
  }
  split.folders = std::move(parts);
  return split;
}

DosFileSystem::Location DosFileSystem::WalkFolders(const SplitName& split) const {
  Location location;
  const Drive& drive = drives_.at(split.drive);
  if (!IsHostFolder(drive.hostRoot)) {
    location.error = IsDisketteDrive(split.drive) ? kDriveNotReady : kPathNotFound;
    return location;
  }
  std::vector<std::string> folders;
  // A relative name starts from the current folders of the drive it names, which need not be the
  // current drive.
  if (!split.absolute) folders = drive.currentFolders;
  // The path is rebuilt from the root each time, so ".." merely drops a name and never reaches the
  // host as "..".
  auto hostPathOf = [&drive](const std::vector<std::string>& names) {
    std::string path = drive.hostRoot;
    for (const std::string& name : names) path = JoinHostPath(path, name);
    return path;
  };

  for (const std::string& component : split.folders) {
    if (component == ".") continue;
    if (component == "..") {
      if (!folders.empty()) folders.pop_back();  // never above the drive's root
      continue;
    }
    auto field = dosname::ToFieldName(component, false);
    FolderCache::Listing* listing = folders_->List(hostPathOf(folders));
    if (!field || !listing) {
      location.error = kPathNotFound;
      return location;
    }
    const HostEntry* match = nullptr;
    for (const HostEntry& entry : listing->entries) {
      // Both names are compared in field form, and a file of the same name does not count as a
      // folder.
      if (entry.directory && FieldOfEntry(entry.dosName) == field) {
        match = &entry;
        break;
      }
    }
    if (!match) {
      location.error = kPathNotFound;
      return location;
    }
    folders.push_back(match->hostName);
  }
  location.atRoot = folders.empty();
  location.hostPath = hostPathOf(folders);
  return location;
}

std::uint16_t DosFileSystem::Find(std::string_view searchName, std::uint16_t attributeMask,
                                  std::vector<DosEntry>& found) const {
  found.clear();
  SplitName split = Split(searchName);
  if (split.error) return split.error;
  Location folder = WalkFolders(split);
  if (folder.error) return folder.error;
  return ListFolder(folder, split.last, attributeMask, found);
}

namespace {

// "." and "..", as DOS reports them in a subdirectory, when they match.
void AddDotEntries(const std::string& hostFolder, const dosname::FieldName& pattern,
                   std::vector<DosEntry>& found) {
  FolderDescriber describer(hostFolder);
  for (const std::string dots : {".", ".."}) {
    if (!dosname::FieldsMatch(pattern, *dosname::ToFieldName(dots, false))) continue;
    if (auto entry = describer.Describe(dots, dots)) found.push_back(*entry);
  }
}

}  // namespace

std::uint16_t DosFileSystem::ListFolder(const Location& folder, const std::string& pattern,
                                        std::uint16_t attributeMask,
                                        std::vector<DosEntry>& found) const {
  FolderCache::Listing* listing = folders_->List(folder.hostPath);
  if (!listing) return kPathNotFound;
  bool wildcards = dosname::HasWildcards(pattern);
  // Without a match, *.SAV ends in kNoMoreFiles but GAME.SAV in kFileNotFound.
  std::uint16_t noMatch = wildcards ? kNoMoreFiles : kFileNotFound;
  auto field = dosname::ToFieldName(pattern, true);
  // No volume labels exist here, so a search for labels alone finds nothing.
  if (pattern.empty() || !field || attributeMask == attr::kVolume) return noMatch;

  // The null device is found in every folder that can be listed, ahead of real entries, but only
  // by its plain name; a pattern with wildcards does not bring it up.
  if (!wildcards && IsNullDevice(*field)) {
    found.push_back(DosEntry{.name = "NUL"});
    return 0;
  }

  // The mask decides only whether folders are reported. Ordinary files are listed whatever it
  // holds, and hidden or special entries are left out even if it asks for them.
  bool directories = (attributeMask & attr::kDirectory) != 0;
  if (directories && !folder.atRoot) AddDotEntries(folder.hostPath, *field, found);
  // Goes by index because Describe takes the entry's position in the listing; an entry it cannot
  // describe is left out of the result.
  for (std::size_t i = 0; i < listing->entries.size(); ++i) {
    const HostEntry& entry = listing->entries[i];
    if (entry.hidden || entry.special || (entry.directory && !directories)) continue;
    auto name = FieldOfEntry(entry.dosName);
    if (!name || !dosname::FieldsMatch(*field, *name)) continue;
    if (const auto& dosEntry = folders_->Describe(*listing, folder.hostPath, i)) {
      found.push_back(*dosEntry);
    }
  }
  return found.empty() ? noMatch : 0;
}

// A name that matches nothing is no error here: it comes back with exists false and the host path
// it would have, provided its folder can be listed.
ResolvedName DosFileSystem::Resolve(std::string_view dosName) const {
  SplitName split = Split(dosName);
  if (split.error) return Failure(split.error);
  // A final dot name means a folder, so it joins the walk: GAMES\.. becomes folders {GAMES, ..}
  // with an empty last and resolves to the folder it started from.
  if (split.last == "." || split.last == "..") {
    split.folders.push_back(split.last);
    split.last.clear();
  }
  Location folder = WalkFolders(split);
  if (folder.error) return Failure(folder.error);
  FolderCache::Listing* listing = folders_->List(folder.hostPath);
  if (!listing) return Failure(kPathNotFound);
  if (split.last.empty()) return {.hostPath = folder.hostPath, .exists = true};

  auto field = dosname::ToFieldName(split.last, false);
  if (!field) return Failure(kInvalidName);
  // Tested after the walk, so NUL in a folder that does not exist still fails with the walk's
  // error.
  if (IsNullDevice(*field)) return {.hostPath = "/dev/null", .exists = true, .regular = false};
  for (const HostEntry& entry : listing->entries) {
    // Hidden entries are not skipped as in ListFolder, so a file that a search leaves out can
    // still be resolved by name.
    if (FieldOfEntry(entry.dosName) == field) {
      return {.hostPath = JoinHostPath(folder.hostPath, entry.hostName),
              .exists = true,
              .regular = !entry.directory && !entry.special};
    }
  }
  // The host name is built from the field, not from the text as given, so it carries whatever
  // changes ToFieldName made.
  std::string hostName = text::Cp852ToUtf8(dosname::FieldText(*field));
  return {.hostPath = JoinHostPath(folder.hostPath, hostName), .exists = false};
}

}  // namespace platform::dos
