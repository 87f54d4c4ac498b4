// The DOS name of a host file, for the names a Linux user types.
#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/DosFileSystem.h"
#include "platform/dos/FolderCache.h"
#include "platform/dos/HostFolder.h"

namespace platform::dos {

namespace {

std::optional<struct stat> RegularFileStatus(const std::string& hostPath) {
  struct stat status {};
  if (stat(hostPath.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status;
}

// The part of path below root, when root is one of its folders.
std::optional<std::string> PathBelow(const std::string& root, const std::string& path) {
  if (root == "/") return path.substr(1);
  if (!path.starts_with(root) || path.size() <= root.size() || path[root.size()] != '/')
    return std::nullopt;
  return path.substr(root.size() + 1);
}

}  // namespace

// Where the walk of a typed host name starts: the DOS name so far, the host
// folder it stands for, and the part of the typed name still to walk.
struct DosFileSystem::WalkStart {
  std::string dosName;
  std::string folder;
  std::string rest;
};

std::optional<DosFileSystem::WalkStart> DosFileSystem::StartOfHostName(
    const std::string& typed) const {
  if (typed.front() != '/') {
    auto drive = drives_.find(currentDrive_);
    if (drive == drives_.end()) return std::nullopt;
    WalkStart start{.dosName = "", .folder = drive->second.hostRoot, .rest = typed};
    for (const std::string& name : drive->second.currentFolders)
      start.folder = JoinHostPath(start.folder, name);
    return start;
  }
  // An absolute name starts at the root of the drive that holds it, the
  // deepest one where drives nest.
  std::optional<WalkStart> best;
  for (const auto& [drive, settings] : drives_) {
    std::optional<std::string> below = PathBelow(settings.hostRoot, typed);
    if (!below || (best && best->folder.size() >= settings.hostRoot.size())) continue;
    best = WalkStart{.dosName = std::string(1, static_cast<char>('A' + drive)) + ":/",
                     .folder = settings.hostRoot,
                     .rest = *below};
  }
  return best;
}

std::optional<std::string> DosFileSystem::DosNameOf(std::string_view hostName) const {
  const std::string typed(hostName);
  const std::optional<struct stat> wanted = typed.empty() ? std::nullopt : RegularFileStatus(typed);
  std::optional<WalkStart> walk = wanted ? StartOfHostName(typed) : std::nullopt;
  if (!walk) return std::nullopt;
  std::string dosName = walk->dosName;
  std::string folder = walk->folder;
  const std::string& rest = walk->rest;
  for (std::size_t start = 0; start <= rest.size();) {
    const std::size_t end = std::min(rest.find('/', start), rest.size());
    const std::string component = rest.substr(start, end - start);
    if (component == "." || component == "..") {
      dosName += component;
    } else if (!component.empty()) {
      const FolderCache::Listing* listing = folders_->List(folder);
      if (!listing) return std::nullopt;
      auto match =
          std::find_if(listing->entries.begin(), listing->entries.end(),
                       [&](const HostEntry& entry) { return entry.hostName == component; });
      if (match == listing->entries.end()) return std::nullopt;
      dosName += match->dosName;
    }
    folder = JoinHostPath(folder, component);
    if (end < rest.size()) dosName += '/';
    start = end + 1;
  }

  // The DOS walk goes its own way through "..", links and drives: the name
  // counts only when it leads to the very file.
  const ResolvedName resolved = Resolve(dosName);
  const std::optional<struct stat> found =
      resolved.error || !resolved.regular ? std::nullopt : RegularFileStatus(resolved.hostPath);
  if (!found || found->st_dev != wanted->st_dev || found->st_ino != wanted->st_ino)
    return std::nullopt;
  return dosName;
}

}  // namespace platform::dos
