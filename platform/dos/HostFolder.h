// Reading host folders as DOS directories: the entries a folder shows, with
// their DOS names, and the DOS view (attributes, size, date and time) of one
// host file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/DosFileSystem.h"
#include "platform/dos/DosNames.h"

namespace platform::dos {

struct HostEntry {
  std::string hostName;  // the name on the host, UTF-8
  std::string dosName;   // its 8.3 DOS name in CP852 (an alias when needed)
  bool directory = false;
  // Neither a regular file nor a directory: a device, a FIFO, a socket, or a
  // symbolic link that leads nowhere. Never listed; it keeps its name, so
  // that the name cannot be taken for a new file, and opening it is refused.
  bool special = false;
  bool hidden = false;  // the host name begins with "."; such entries are never listed
};

// The entries of a folder (symbolic links followed), sorted by host name,
// with their DOS names. Dot-names take part in the naming, so that a path
// through a hidden folder still has a DOS form, but are marked hidden;
// entries that are no regular file or directory are marked special. Nothing
// when the folder cannot be read.
// Aliases come from and go into the folder's alias memory, keyed by the exact
// host name, so that they stay put for the run.
std::optional<std::vector<HostEntry>> ListHostFolder(const std::string& folder,
                                                     dosname::AliasMemory& aliases);

// folder + "/" + name, without doubling the slash of the root.
std::string JoinHostPath(const std::string& folder, const std::string& name);

// True when the host denies this process's user class (owner, group, others)
// write access by the permission bits. Root's override is not counted, so
// that a file marked read-only reads as read-only for everyone.
bool HostReadOnly(const struct stat& status, uid_t user, gid_t group);
// The same for a user who also belongs to the supplementary groups given: a
// member of the file's group through any of them gets the group's bit.
bool HostReadOnly(const struct stat& status, uid_t user, gid_t group,
                  const std::vector<gid_t>& supplementaryGroups);
// The same for this process's user and all its groups.
bool HostReadOnly(const struct stat& status);

// The DOS packed date and time of a host time stamp, in local time, held
// within the range DOS can express (1980 to 2107).
struct DosStamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
};
DosStamp ToDosStamp(std::time_t when);

// Describes entries of one host folder as DOS directory entries (attribute,
// size, date and time). It keeps what repeats from entry to entry: the open
// folder, the user, and the last time stamp converted, since a folder's files
// often share one. Create it for one listing and let it go afterwards.
class FolderDescriber {
 public:
  explicit FolderDescriber(const std::string& folder);
  ~FolderDescriber();
  FolderDescriber(const FolderDescriber&) = delete;
  FolderDescriber& operator=(const FolderDescriber&) = delete;

  // The entry hostName of the folder ("." and ".." too) under a DOS name;
  // nothing when it cannot be examined.
  std::optional<DosEntry> Describe(const std::string& hostName, const std::string& dosName);

 private:
  int folder_ = -1;
  uid_t user_;
  gid_t group_;
  std::vector<gid_t> groups_;  // supplementary groups
  std::time_t lastTime_ = -1;
  DosStamp lastStamp_;
};

}  // namespace platform::dos
