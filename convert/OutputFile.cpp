#include "convert/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "convert/ConvertError.h"
#include "convert/LockHolder.h"

namespace convert {

namespace {

// How many times the output is claimed again when its name keeps being
// given to other files.
constexpr int kClaimAttempts = 4;
// Linux stops following a chain of links after as many.
constexpr int kMaxLinkHops = 40;
// ".", the name, ".XXXXXX": the name is shortened to keep the temporary one
// within what a file system takes.
constexpr std::size_t kTemporaryNameExtra = 8;

[[noreturn]] void Fail(const std::string& path, int error) {
  throw ConvertError(path, std::strerror(error));
}

// The path a chain of symbolic links from `path` ends at: an existing file
// that is no link, or a name that does not exist yet (a dangling link's
// target, to be created). The links themselves are never replaced.
std::string FollowLinks(const std::string& path) {
  std::filesystem::path current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    std::error_code error;
    std::filesystem::path next = std::filesystem::read_symlink(current, error);
    if (error) Fail(path, error.value());
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  Fail(path, ELOOP);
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

std::string TemporaryPattern(const std::string& target) {
  std::filesystem::path where(target);
  std::filesystem::path folder = where.parent_path();
  std::string name = where.filename().string().substr(0, NAME_MAX - kTemporaryNameExtra);
  return (folder.empty() ? std::string() : folder.string() + "/") + "." + name + ".XXXXXX";
}

mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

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

void WriteAll(const std::string& path, int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(path, errno);
    done += static_cast<std::size_t>(n);
  }
}

// Only the superuser may give a file away, and others only a group they are
// in; what cannot be given stays the user's own.
void GiveOwnership(int fd, uid_t owner, gid_t group) {
  if (fchown(fd, owner, group) == 0) return;
  if (fchown(fd, static_cast<uid_t>(-1), group) == 0) return;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)), target_(FollowLinks(path_)) {
  Claim();
}

void OutputFile::Claim() {
  if (claim_ >= 0) close(claim_);
  claim_ = -1;
  exists_ = false;
  struct stat info {};
  if (stat(target_.c_str(), &info) != 0) return;  // a new file; creating it reports faults
  if (!S_ISREG(info.st_mode))
    throw ConvertError(path_, S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
  // Opening it for writing asks the system the question cp asks; nothing
  // is written through this opening, it only carries the lock.
  claim_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (claim_ < 0) Fail(path_, errno);
  if (fstat(claim_, &info) != 0) Fail(path_, errno);
  exists_ = true;
  owner_ = info.st_uid;
  group_ = info.st_gid;
  mode_ = info.st_mode & 0777;
  int result;
  do {
    result = flock(claim_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // Any other failure: the file system keeps no such locks, as the editor
  // then goes on without them.
  if (result != 0 && errno == EWOULDBLOCK) throw ConvertError(path_, LockedReason(claim_));
}

bool OutputFile::ClaimStillHolds() const {
  struct stat named {};
  if (stat(target_.c_str(), &named) != 0) return claim_ < 0;
  struct stat claimed {};
  return claim_ >= 0 && fstat(claim_, &claimed) == 0 && named.st_dev == claimed.st_dev &&
         named.st_ino == claimed.st_ino;
}

OutputFile::~OutputFile() {
  if (claim_ >= 0) close(claim_);
}

void OutputFile::Replace(std::string_view bytes) {
  // Another program may have given the name to another file since it was
  // claimed (a second converter renaming its own output into place), and an
  // editor may have opened that one: the file the name leads to now is the
  // one claimed and replaced, or refused when an editor holds it.
  for (int attempt = 0; attempt < kClaimAttempts && !ClaimStillHolds(); ++attempt) Claim();
  if (!ClaimStillHolds()) throw ConvertError(path_, "replaced by another program meanwhile");
  EndingSignalsHeld held;
  TemporaryFile temporary(TemporaryPattern(target_));
  if (temporary.Fd() < 0) Fail(path_, errno);
  WriteAll(path_, temporary.Fd(), bytes);
  if (exists_) GiveOwnership(temporary.Fd(), owner_, group_);
  if (fchmod(temporary.Fd(), exists_ ? mode_ : NewFileMode()) != 0) Fail(path_, errno);
  if (!temporary.Close()) Fail(path_, errno);
  if (rename(temporary.Path().c_str(), target_.c_str()) != 0) Fail(path_, errno);
  temporary.Keep();
}

}  // namespace convert
