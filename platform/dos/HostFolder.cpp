/*
 * Turns a host folder into DOS terms in two separate steps. ListHostFolder reads the raw names,
 * sorts them by kind and then by host name, and has a DOS name worked out for each; the caller's
 * alias memory is what carries over from one listing to the next. FolderDescriber then gives
 * attribute, size and packed time stamp for one entry at a time, using the read-only test and the
 * stamp conversion. Reading names has one form for the web build and one for readdir, and both
 * feed the same code.
 */
#include "platform/dos/HostFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/dos/DosNames.h"
#include "platform/text/TextCodec.h"

namespace platform::dos {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// Regular file, directory, or neither (devices, sockets, broken links).
enum class Kind { kFile, kDirectory, kOther };

// Trusts the type byte from the folder read, so regular files and directories cost no status call.
// Links and unknown types go through stat, which follows links: a link to a directory counts as a
// directory, and a broken link fails the call and becomes kOther.
Kind KindOf(const std::string& folder, const std::string& name, unsigned char type) {
  if (type == DT_REG) return Kind::kFile;
  if (type == DT_DIR) return Kind::kDirectory;
  if (type != DT_LNK && type != DT_UNKNOWN) return Kind::kOther;
  struct stat status {};
  if (stat(JoinHostPath(folder, name).c_str(), &status) != 0) return Kind::kOther;
  if (S_ISREG(status.st_mode)) return Kind::kFile;
  if (S_ISDIR(status.st_mode)) return Kind::kDirectory;
  return Kind::kOther;
}

// A folder's entry as the host names it, with its type where the host gives
// it (DT_UNKNOWN where not).
struct NamedEntry {
  std::string name;
  unsigned char type = DT_UNKNOWN;
};

#if defined(__EMSCRIPTEN__)
// The web build's file systems list a folder through emscripten's own list of
// names: its readdir ends early, and silently, when an entry goes away while
// the folder is read (its getdents looks every entry up, and the C library
// takes the ENOENT of a vanished one for the end of the folder).
EM_JS(int, znakopis_folder_names, (const char* path, char* out, int size), {
  let names;
  try {
    names = FS.readdir(UTF8ToString(path));
  } catch (error) {
    return -1;
  }
  const joined = names.join("/");
  const length = lengthBytesUTF8(joined);
  if (length < size) stringToUTF8(joined, out, size);
  return length;
});

std::optional<std::vector<NamedEntry>> ReadFolderNames(const std::string& folder) {
  // The names come joined by '/', which no name holds; a folder that grew
  // between two looks is looked at again with room to spare.
  std::string joined(4096, '\0');
  int length = -1;
  for (;;) {
    length = znakopis_folder_names(folder.c_str(), joined.data(), static_cast<int>(joined.size()));
    if (length < 0) return std::nullopt;
    // The returned length leaves out the closing zero, and nothing is written unless that fits
    // too. With 4096 bytes of room, 4095 is accepted, while 4096 leads to another call with 8192.
    if (static_cast<std::size_t>(length) < joined.size()) break;
    joined.assign(static_cast<std::size_t>(length) * 2, '\0');
  }
  joined.resize(static_cast<std::size_t>(length));
  std::vector<NamedEntry> names;
  // The last name has no slash after it, so a failed find is cut to the end of the text. For
  // "a/bc" the pieces are 0..1 and 2..4, then at becomes 5 and the loop ends. An empty folder
  // gives one empty piece, which is skipped.
  for (std::size_t at = 0; at <= joined.size();) {
    std::size_t end = std::min(joined.find('/', at), joined.size());
    if (end > at) names.push_back({.name = joined.substr(at, end - at)});
    at = end + 1;
  }
  return names;
}
#else
std::optional<std::vector<NamedEntry>> ReadFolderNames(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) return std::nullopt;
  std::vector<NamedEntry> names;
  while (const dirent* entry = readdir(dir.get())) {
    // The name is copied at once because the next readdir may overwrite the entry.
    names.push_back({.name = entry->d_name, .type = entry->d_type});
  }
  return names;
}
#endif

// The groups this process belongs to besides its effective group.
std::vector<gid_t> SupplementaryGroups() {
  // The count and the fetch are two calls, so the group set may change between them. A smaller set
  // is handled by the resize, a larger one by starting over.
  for (;;) {
    int count = getgroups(0, nullptr);
    if (count <= 0) return {};
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    int got = getgroups(count, groups.data());
    if (got >= 0) {
      groups.resize(static_cast<std::size_t>(got));
      return groups;
    }
    if (errno != EINVAL) return {};  // EINVAL: the groups changed between the calls
  }
}

constexpr int kFirstDosYear = 1980;
// The packed date has seven bits for the year, so 1980 + 127 is the last one.
constexpr int kLastDosYear = 2107;

}  // namespace

std::string JoinHostPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::optional<std::vector<HostEntry>> ListHostFolder(const std::string& folder,
                                                     dosname::AliasMemory& aliases) {
  std::optional<std::vector<NamedEntry>> names = ReadFolderNames(folder);
  if (!names) return std::nullopt;
  std::vector<HostEntry> entries;
  for (const NamedEntry& named : *names) {
    const std::string& name = named.name;
    if (name == "." || name == "..") continue;
    Kind kind = KindOf(folder, name, named.type);
    entries.push_back({.hostName = name,
                       .dosName = {},
                       .directory = kind == Kind::kDirectory,
                       .special = kind == Kind::kOther,
                       .hidden = name.front() == '.'});
  }
  // The host returns names in no fixed order; sorting makes the order in which names reach
  // ShortNames independent of it.
  std::sort(entries.begin(), entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.hostName < b.hostName; });

  // Bytes CP852 lacks become 00h, which no DOS name may hold, so the alias
  // rules drop them.
  std::vector<std::string> cp852Names;
  std::vector<std::string> hostNames;
  cp852Names.reserve(entries.size());
  hostNames.reserve(entries.size());
  for (const HostEntry& entry : entries) {
    hostNames.push_back(entry.hostName);
    // Printable ASCII is the same in UTF-8 and CP852, so such names skip the conversion. Bytes
    // from 80h up fail the test whether char is signed or not.
    bool plain = std::all_of(entry.hostName.begin(), entry.hostName.end(),
                             [](char c) { return c >= 0x20 && c < 0x7F; });
    cp852Names.push_back(plain ? entry.hostName : text::Utf8ToCp852(entry.hostName, '\0'));
  }
  std::vector<std::string> dosNames = dosname::ShortNames(cp852Names, hostNames, aliases);
  // Relies on both name lists having been built in the order of entries, so do not sort or filter
  // in between.
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].dosName = std::move(dosNames[i]);
  return entries;
}

bool HostReadOnly(const struct stat& status, uid_t user, gid_t group) {
  return HostReadOnly(status, user, group, {});
}

bool HostReadOnly(const struct stat& status, uid_t user, gid_t group,
                  const std::vector<gid_t>& supplementaryGroups) {
  // Exactly one class decides, and the owner comes first: with mode 0466 the owner gets read-only
  // although the group may write.
  mode_t writeBit = S_IWOTH;
  if (status.st_uid == user) {
    writeBit = S_IWUSR;
  } else if (status.st_gid == group ||
             std::find(supplementaryGroups.begin(), supplementaryGroups.end(), status.st_gid) !=
                 supplementaryGroups.end()) {
    writeBit = S_IWGRP;
  }
  return (status.st_mode & writeBit) == 0;
}

bool HostReadOnly(const struct stat& status) {
  return HostReadOnly(status, geteuid(), getegid(), SupplementaryGroups());
}

DosStamp ToDosStamp(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return {.date = (1 << 5) | 1, .time = 0};
  int year = local.tm_year + 1900;
  if (year < kFirstDosYear) return {.date = (1 << 5) | 1, .time = 0};  // 1 January 1980
  if (year > kLastDosYear) {
    return {.date = static_cast<std::uint16_t>((kLastDosYear - kFirstDosYear) << 9 | 12 << 5 | 31),
            .time = static_cast<std::uint16_t>(23 << 11 | 59 << 5 | 29)};
  }
  // Months count from 0 in tm, and seconds are stored halved. 15 March 2024, 13:45:31 gives date
  // 586Fh and time 6DAFh, which reads back as 13:45:30. A leap second (60) is held at 59, since 30
  // would exceed the field's valid 0 to 29.
  return {.date = static_cast<std::uint16_t>((year - kFirstDosYear) << 9 | (local.tm_mon + 1) << 5 |
                                             local.tm_mday),
          .time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 |
                                             std::min(local.tm_sec, 59) / 2)};
}

FolderDescriber::FolderDescriber(const std::string& folder)
    : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      user_(geteuid()),
      group_(getegid()),
      groups_(SupplementaryGroups()) {}

FolderDescriber::~FolderDescriber() {
  if (folder_ >= 0) close(folder_);
}

std::optional<DosEntry> FolderDescriber::Describe(const std::string& hostName,
                                                  const std::string& dosName) {
  struct stat status {};
  // Flag 0 follows links, matching KindOf. A folder that failed to open leaves folder_ at -1, so
  // every entry then yields nothing.
  if (folder_ < 0 || fstatat(folder_, hostName.c_str(), &status, 0) != 0) return std::nullopt;
  DosEntry entry;
  entry.name = dosName;
  if (S_ISDIR(status.st_mode)) {
    entry.attribute = attr::kDirectory;
  } else {
    // Clamped before narrowing: a 5 GiB file shows as FFFFFFFFh, where a bare cast would wrap to 1
    // GiB.
    entry.size = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), 0xFFFFFFFFu));
    if (HostReadOnly(status, user_, group_, groups_)) entry.attribute = attr::kReadOnly;
  }
  if (status.st_mtime != lastTime_) {
    lastTime_ = status.st_mtime;
    lastStamp_ = ToDosStamp(lastTime_);
  }
  entry.date = lastStamp_.date;
  entry.time = lastStamp_.time;
  return entry;
}

}  // namespace platform::dos
