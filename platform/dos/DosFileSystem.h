// The DOS view of the host file system.
//
// Drive letters map to host folders. By default C: is the host root "/" and
// the current directory of C: is the process's working directory; A: and B:
// are absent. ZNAKOPIS_DRIVES ("A=/media/usb,D=/srv/fonts") adds or changes
// drives; a diskette drive (A: or B:) whose folder is missing reads as having
// no diskette.
//
// Names appear and match as DOS names: upper case 8.3, compared with the host
// names without regard to case. A host name that is no valid 8.3 name gets a
// stable short alias (long-name-font.fon appears as LONG-N~1.FON) that opens
// the same file. ".." never leaves a drive's root. Host entries whose names
// begin with "." are not shown. Paths of any length work.
//
// Ownership: one DosFileSystem per Pc, created with it. It keeps no open
// files; the Pc's binary files and directory searches use it to resolve names.
// It keeps the listings of the folders searched last while the host reports
// no change in them (FolderCache), so repeated searches of a big folder are
// cheap.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

class FolderCache;

// DOS error codes returned in AX.
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kDriveNotReady = 21;  // diskette drive without a diskette
inline constexpr std::uint16_t kInvalidName = 123;   // a name no 8.3 name can be made of

// DOS attribute bits.
namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolume = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
// The search mask of every file and no directory.
inline constexpr std::uint8_t kAnyFile = kReadOnly | kHidden | kSystem;
}  // namespace attr

// One directory entry as a DOS search reports it.
struct DosEntry {
  std::string name;  // 8.3 DOS name in CP852, upper case, e.g. "CESKY.FON" or "LONG-N~1.FON"
  std::uint8_t attribute = 0;
  std::uint32_t size = 0;
  std::uint16_t time = 0;  // DOS packed time
  std::uint16_t date = 0;  // DOS packed date
};

// A DOS file name resolved to the host.
struct ResolvedName {
  std::uint16_t error = 0;  // 0, or a DOS error code (path not found, invalid drive...)
  std::string hostPath;     // the host file; for a missing file, where it would be created
  bool exists = false;
  // It exists and is a regular file (a symbolic link to one counts). A
  // directory, a device (NUL included), a FIFO or a socket exists but is none.
  bool regular = false;
};

class DosFileSystem {
 public:
  // driveMappings is the ZNAKOPIS_DRIVES text, a comma-separated list of
  // drive mappings "A=/media/usb" (may be null or empty; a mapping that is no
  // letter, "=" and absolute folder is ignored); hostCwd is the
  // process's working directory, which becomes the current directory of C:
  // when it lies inside C:'s folder (else C: starts at its root).
  DosFileSystem(const char* driveMappings, const std::string& hostCwd);
  ~DosFileSystem();
  DosFileSystem(const DosFileSystem&) = delete;
  DosFileSystem& operator=(const DosFileSystem&) = delete;

  // Current drive, 0 = A:.
  int CurrentDrive() const { return currentDrive_; }

  // True when the drive letter (0 = A:) is configured.
  bool DriveExists(int drive) const;

  // True for A: and B: when configured (whether or not a diskette is in).
  bool IsDisketteDrive(int drive) const;

  // True when the drive's folder is present (for a diskette drive: a diskette is in).
  bool DriveReady(int drive) const;

  // The current directory of the drive (0 = A:) as DOS gives it: without the
  // drive and the first backslash ("FONTS\OLD", "" at the root). Nothing for a
  // drive that does not exist.
  std::optional<std::string> CurrentDirectory(int drive) const;

  // Every entry matching a DOS search name (drive, path, and a last component
  // with the wildcards * and ?) whose attributes pass attributeMask by the DOS
  // rule: normal files always; hidden, system and directory entries only when
  // their bit is in the mask. "." and ".." are reported in subdirectories, as
  // DOS does. Returns 0 and the entries in directory order (sorted by host
  // name), or a DOS error code (no match: kFileNotFound for a name without
  // wildcards, else kNoMoreFiles; bad path: kPathNotFound; bad drive:
  // kInvalidDrive; no diskette: kDriveNotReady). The device name NUL matches
  // in every directory. Host entries that are no regular file or directory
  // (devices, FIFOs, sockets, broken links) are never found.
  std::uint16_t Find(std::string_view searchName, std::uint16_t attributeMask,
                     std::vector<DosEntry>& found) const;

  // Resolves a DOS file name (relative to the current drive and directory, or
  // with drive and path) to a host path. A missing last component resolves to
  // the host path under the DOS name as given (cut to 8.3, letter case kept),
  // so that a new file is created under that name. NUL resolves to the host's
  // null device in every existing directory. A name that matches a host entry
  // that is no regular file resolves to it as existing but not regular.
  ResolvedName Resolve(std::string_view dosName) const;

  // The DOS name that leads to the host file hostName (a host path, absolute
  // or relative to the current directory of the current drive), so that a
  // host name typed on the command line opens that very file: each component
  // becomes the DOS name of exactly that host entry (an alias where needed:
  // "a.fon" beside "A.FON" is "A~1.FON"), the separators stay. Nothing when
  // hostName is no regular file or no DOS name leads to it (it lies outside
  // every drive, say). An absolute host name gets its drive ("C:/FONTS/A.FON").
  // Defined in DosNameOfHostFile.cpp.
  std::optional<std::string> DosNameOf(std::string_view hostName) const;

 private:
  struct Drive {
    std::string hostRoot;                     // host folder of the drive's root
    std::vector<std::string> currentFolders;  // host names below the root, none at the root
  };
  struct Location;
  struct SplitName;
  struct WalkStart;

  void ConfigureDrives(std::string_view driveMappings);
  void SetStartFolder(const std::string& hostCwd);
  SplitName Split(std::string_view dosName) const;
  // Where DosNameOf starts to walk a host name (not empty): the current
  // directory for a relative one, the root of the drive holding an absolute one.
  std::optional<WalkStart> StartOfHostName(const std::string& typed) const;
  // Walks the folders of a split name: every component but the last.
  Location WalkFolders(const SplitName& split) const;
  std::uint16_t ListFolder(const Location& folder, const std::string& pattern,
                           std::uint16_t attributeMask, std::vector<DosEntry>& found) const;

  std::map<int, Drive> drives_;
  int currentDrive_ = 2;
  std::unique_ptr<FolderCache> folders_;  // host folder listings, kept while unchanged
};

}  // namespace platform::dos
