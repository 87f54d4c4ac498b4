#include "convert/HostFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "convert/ConvertError.h"
#include "fontformats/Gzip.h"

namespace convert {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw ConvertError(path, std::strerror(error));
}

// Closes a descriptor when it goes out of scope, and removes the temporary
// file it belongs to unless the file was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
    fd_ = mkstemp(path_.data());
    created_ = fd_ >= 0;
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (created_ && !kept_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // Closes the descriptor; false (errno set) when the data could not be written.
  bool Close() {
    int result = close(fd_);
    fd_ = -1;
    return result == 0;
  }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

// The file a write to `path` must replace: the target of a symbolic link.
std::string FinalTarget(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadInputFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail(path, errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    int error = errno;
    close(fd);
    Fail(path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    throw ConvertError(path, S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
  }
  if (static_cast<std::size_t>(info.st_size) > fontformats::kMaxFontFileBytes) {
    close(fd);
    throw ConvertError(path,
                       "too large for a font file (" + std::to_string(info.st_size) + " bytes)");
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      Fail(path, error);
    }
    if (n == 0) break;  // the file shrank while being read
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  bytes.resize(done);
  return bytes;
}

namespace {

// Holds back the signals that end the program (Ctrl+C, a closed terminal,
// kill) while it lives, so that the temporary file is either renamed or
// removed before one takes effect.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&ending, signal);
    sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  EndingSignalsHeld held;
  std::string target = FinalTarget(path);
  struct stat existing {};
  bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    throw ConvertError(path, S_ISDIR(existing.st_mode) ? "is a folder" : "not a regular file");
  }
  std::filesystem::path where(target);
  std::filesystem::path folder = where.parent_path();
  std::string pattern = (folder.empty() ? std::string() : folder.string() + "/") + "." +
                        where.filename().string() + ".XXXXXX";
  TemporaryFile temporary(pattern);
  if (temporary.Fd() < 0) Fail(path, errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(temporary.Fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, errno);
    done += static_cast<std::size_t>(n);
  }
  mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
  if (fchmod(temporary.Fd(), mode) != 0) Fail(path, errno);
  if (!temporary.Close()) Fail(path, errno);
  if (rename(temporary.Path().c_str(), target.c_str()) != 0) Fail(path, errno);
  temporary.Keep();
}

}  // namespace convert
