// The DOS kernel's binary files: DOS names resolved to host files, read and
// written at explicit offsets. Every failure ends the program through Fatal
// with the file's DOS name and the host's reason.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/HostFolder.h"
#include "platform/machine/DosKernel.h"
#include "platform/machine/Errors.h"
#include "platform/machine/HostFileLock.h"

namespace platform::machine {

namespace {

// The reason given for a name that leads to a directory, a device, a FIFO or
// a socket.
constexpr const char* kNotRegularFile = "not a regular file";

std::string HostReason(int error) {
  return std::strerror(error);
}

// The host's words for a name the DOS view cannot resolve.
std::string ReasonOfDosError(std::uint16_t error) {
  switch (error) {
    case dos::kInvalidDrive:
      return HostReason(ENODEV);
    case dos::kDriveNotReady:
      return HostReason(ENOMEDIUM);
    case dos::kInvalidName:
      return HostReason(EINVAL);
    default:
      return HostReason(ENOENT);
  }
}

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// True when hostPath leads to the very file open under fd.
bool NameLeadsTo(const std::string& hostPath, int fd) {
  struct stat named {};
  struct stat held {};
  return stat(hostPath.c_str(), &named) == 0 && fstat(fd, &held) == 0 && SameFile(named, held);
}

}  // namespace

void DosKernel::RequireRegularFile(std::string_view dosName) {
  dos::ResolvedName resolved = fileSystem_.Resolve(dosName);
  // A name DOS refuses by itself (wildcards) is left to the opening.
  const bool noFolder = resolved.error == dos::kPathNotFound ||
                        resolved.error == dos::kInvalidDrive ||
                        resolved.error == dos::kDriveNotReady;
  if (noFolder) Fatal(std::string(dosName), ReasonOfDosError(resolved.error));
  if (!resolved.error && resolved.exists && !resolved.regular)
    Fatal(std::string(dosName), kNotRegularFile);
}

int DosKernel::OpenFile(std::string_view dosName, FileMode mode) {
  OpenFileEntry file = OpenHostFile(std::string(dosName), mode);
  int handle = nextHandle_++;
  files_[handle] = std::move(file);
  return handle;
}

DosKernel::OpenFileEntry DosKernel::OpenHostFile(const std::string& name, FileMode mode) {
  dos::ResolvedName resolved = fileSystem_.Resolve(name);
  if (resolved.error) Fatal(name, ReasonOfDosError(resolved.error));
  // Only regular files hold data that stays: a device would swallow or
  // mangle the bytes (or, for a disk, be overwritten), a FIFO would block.
  if (resolved.exists && !resolved.regular) Fatal(name, kNotRegularFile);

  // Non-blocking, so that a FIFO put in the file's place after the name was
  // resolved cannot hang the open; the check after it refuses such a file.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
              (mode == FileMode::kReadOnly ? O_RDONLY : O_RDWR | O_CREAT);
  int fd = ::open(resolved.hostPath.c_str(), flags, 0666);
  if (fd < 0 && errno == EISDIR) Fatal(name, kNotRegularFile);
  if (fd < 0) Fatal(name, HostReason(errno));
  struct stat status {};
  std::string refusal;
  if (fstat(fd, &status) != 0) {
    refusal = HostReason(errno);
  } else if (!S_ISREG(status.st_mode)) {
    refusal = kNotRegularFile;
  } else if (mode == FileMode::kReadWrite && dos::HostReadOnly(status)) {
    // A file that lists as read-only is not opened for writing, even where
    // the host would let this user write it anyway.
    refusal = HostReason(EACCES);
  }
  if (refusal.empty() && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    refusal = HostReason(errno);
  if (!refusal.empty()) {
    ::close(fd);
    Fatal(name, refusal);
  }
  return OpenFileEntry{.dosName = name, .hostPath = resolved.hostPath, .mode = mode, .fd = fd};
}

std::uint32_t DosKernel::FileLength(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  const OpenFileEntry& file = it->second;
  struct stat status {};
  if (fstat(file.fd, &status) != 0) Fatal(file.dosName, HostReason(errno));
  if (status.st_size > 0xFFFFFFFF) Fatal(file.dosName, HostReason(EFBIG));
  return static_cast<std::uint32_t>(status.st_size);
}

std::string DosKernel::ReadFile(int handle, std::uint32_t offset, std::uint32_t count) {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  const OpenFileEntry& file = it->second;
  std::string bytes(count, '\0');
  std::size_t done = 0;
  while (done < count) {
    ssize_t got = ::pread(file.fd, bytes.data() + done, count - done,
                          static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fatal(file.dosName, HostReason(errno));
    if (got == 0) Fatal(file.dosName, "Input past end of file");
    done += static_cast<std::size_t>(got);
  }
  return bytes;
}

void DosKernel::WriteFile(int handle, std::uint32_t offset, std::string_view bytes) {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  const OpenFileEntry& file = it->second;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::pwrite(file.fd, bytes.data() + done, bytes.size() - done,
                           static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) Fatal(file.dosName, HostReason(errno));
    if (put == 0) Fatal(file.dosName, HostReason(ENOSPC));
    done += static_cast<std::size_t>(put);
  }
}

void DosKernel::CloseFile(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  OpenFileEntry file = std::move(it->second);
  files_.erase(it);
  // Delayed write errors (full disk on a network folder) surface here.
  if (::close(file.fd) != 0 && errno != EINTR) Fatal(file.dosName, HostReason(errno));
}

const std::string& DosKernel::FileName(int handle) const {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  return it->second.dosName;
}

std::optional<int> DosKernel::LockFile(int handle) {
  auto it = files_.find(handle);
  if (it == files_.end()) Fatal("file handle " + std::to_string(handle), HostReason(EBADF));
  OpenFileEntry& file = it->second;
  // The file is opened before it is locked, and another program (the
  // converter, renaming its new font into place) may give the name to
  // another file in between. A lock on the file the name no longer leads to
  // would keep nobody out, and the edits would go into a file no name
  // reaches, so the name is opened again and that file locked instead.
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    std::optional<int> fd = LockOpening(file);
    if (!fd) return std::nullopt;
    if (NameLeadsTo(file.hostPath, *fd)) {
      int lock = nextLock_++;
      locks_[lock] = *fd;
      return lock;
    }
    ::close(*fd);
    OpenFileEntry again = OpenHostFile(file.dosName, file.mode);
    ::close(file.fd);
    file = std::move(again);
  }
  Fatal(file.dosName, "replaced by another program while being opened");
}

std::optional<int> DosKernel::LockOpening(const OpenFileEntry& file) {
  // An opening of its own carries the lock (flock belongs to an opening), so
  // that it outlives the handle and goes exactly when released. It is opened
  // through the handle, so that it is the very file even if the name has
  // been given to another one meanwhile.
  std::string self = "/proc/self/fd/" + std::to_string(file.fd);
  int fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) fd = ::open(file.hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) Fatal(file.dosName, HostReason(errno));
  if (lockHostFile_(fd) == HostLock::kHeldElsewhere) {
    ::close(fd);
    return std::nullopt;
  }
  // Held, or the file system keeps no such locks (some network ones):
  // editing goes on without.
  return fd;
}

bool DosKernel::LockIsOn(int lock, int handle) const {
  auto locked = locks_.find(lock);
  auto file = files_.find(handle);
  if (locked == locks_.end() || file == files_.end()) return false;
  struct stat lockedStatus {};
  struct stat fileStatus {};
  return fstat(locked->second, &lockedStatus) == 0 && fstat(file->second.fd, &fileStatus) == 0 &&
         SameFile(lockedStatus, fileStatus);
}

void DosKernel::ReleaseLock(int lock) {
  auto it = locks_.find(lock);
  if (it == locks_.end()) return;
  ::close(it->second);  // the lock goes with its opening
  locks_.erase(it);
}

}  // namespace platform::machine
