#include "convert/LockHolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "quoting/ShellQuoting.h"

namespace convert {

namespace {

// The editor's name, as its process is called.
constexpr const char* kEditorName = "znakopis";
// The kernel keeps a process's name to 15 characters.
constexpr std::size_t kCommLength = 15;

// The process that /proc/locks names as holding a flock on the file of
// device `device` and inode `inode`.
std::optional<long> FlockHolder(dev_t device, ino_t inode) {
  std::ifstream locks("/proc/locks");
  std::ostringstream wanted;
  wanted << std::hex;
  wanted.fill('0');
  wanted.width(2);
  wanted << major(device) << ':';
  wanted.width(2);
  wanted << minor(device) << ':' << std::dec << inode;
  // "1: FLOCK  ADVISORY  WRITE 1585 fe:00:11051179 0 EOF"; a waiter's line
  // has "->" after the number.
  for (std::string line; std::getline(locks, line);) {
    std::istringstream words(line);
    std::string number, kind, mode, access, file;
    long pid = 0;
    if (!(words >> number >> kind) || kind != "FLOCK") continue;
    if (!(words >> mode >> access >> pid >> file)) continue;
    if (file == wanted.str() && pid > 0) return pid;
  }
  return std::nullopt;
}

// The name of process `pid`: its comm, or the name it was started by when
// the comm is that name cut to the kernel's length.
std::optional<std::string> ProcessName(long pid) {
  const std::string folder = "/proc/" + std::to_string(pid);
  std::ifstream comm(folder + "/comm");
  std::string name;
  if (!std::getline(comm, name) || name.empty()) return std::nullopt;
  if (name.size() == kCommLength) {
    std::ifstream cmdline(folder + "/cmdline");
    std::string first;
    if (std::getline(cmdline, first, '\0')) {
      std::string started = first.substr(first.rfind('/') + 1);
      if (started.rfind(name, 0) == 0) name = started;
    }
  }
  return name;
}

}  // namespace

std::string LockedReason(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return "locked by another program";
  std::optional<long> pid = FlockHolder(info.st_dev, info.st_ino);
  std::optional<std::string> name = pid ? ProcessName(*pid) : std::nullopt;
  if (!name) return "locked by another program";
  if (*name == kEditorName) return "open in another editor";
  return "locked by " + quoting::ShellEscaped(*name) + " (process " + std::to_string(*pid) + ")";
}

}  // namespace convert
