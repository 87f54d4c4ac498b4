#include "platform/display/RomFontFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/machine/Errors.h"
#include "platform/text/TextCodec.h"

namespace platform::display {

namespace {

// How long one wait for a stream's bytes may last before `whileWaiting` is
// asked again, for a signal that came while no handler cut the wait short.
constexpr std::chrono::milliseconds kLookAgain{250};

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
  throw machine::FatalError("ZNAKOPIS_ROMFONT: " + text::Utf8ToCp852(path) + " " + reason);
}

std::string NotAFont(const std::string& what) {
  return what + ", not a raw font of " + std::to_string(kRomFontBytes) + " bytes";
}

// `count` is a size, or what was read: one byte past a font means more.
std::string HoldsBytes(std::uintmax_t count, bool read) {
  if (read && count > kRomFontBytes)
    return NotAFont("holds more than " + std::to_string(kRomFontBytes) + " bytes");
  return NotAFont("holds " + std::to_string(count) + " bytes");
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// One read into bytes, at most up to one byte past a font: the count read, 0
// at the end, -1 when nothing is there yet.
ssize_t ReadSome(int fd, const std::string& path, std::string& bytes) {
  char buffer[kRomFontBytes + 1];
  ssize_t n = read(fd, buffer, sizeof buffer - bytes.size());
  if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  if (n >= 0) return n;
  if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return -1;
  Refuse(path, std::string("cannot be read: ") + std::strerror(errno));
}

// A regular file: its size says most, and reads end at its end.
std::string ReadRegularFile(int fd, const std::string& path, const struct stat& status,
                            const std::function<void()>& whileWaiting) {
  if (static_cast<std::uintmax_t>(status.st_size) != kRomFontBytes)
    Refuse(path, HoldsBytes(static_cast<std::uintmax_t>(status.st_size), false));
  std::string bytes;
  while (bytes.size() <= kRomFontBytes) {
    ssize_t n = ReadSome(fd, path, bytes);
    if (n == 0) break;
    if (n < 0 && whileWaiting) whileWaiting();
  }
  return bytes;
}

// A FIFO or a device: bytes as they come, each wait looked at by poll first
// (a FIFO that no writer has opened yet reads as ended, but polls as empty).
std::string ReadStream(int fd, const std::string& path, const std::function<void()>& whileWaiting) {
  using Clock = std::chrono::steady_clock;
  std::string bytes;
  Clock::time_point lastByte = Clock::now();
  while (bytes.size() <= kRomFontBytes) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kRomFontSilence -
                                                                      (Clock::now() - lastByte));
    if (left.count() <= 0) {
      if (bytes.size() == kRomFontBytes) break;
      Refuse(path,
             NotAFont("sent " + std::to_string(bytes.size()) + " bytes and then nothing for " +
                      std::to_string(kRomFontSilence.count()) + " seconds"));
    }
    pollfd source{.fd = fd, .events = POLLIN, .revents = 0};
    int ready = poll(&source, 1, static_cast<int>(std::min(left, kLookAgain).count()));
    if (whileWaiting) whileWaiting();
    if (ready <= 0) continue;
    ssize_t n = ReadSome(fd, path, bytes);
    if (n == 0) break;
    if (n > 0) lastByte = Clock::now();
  }
  return bytes;
}

}  // namespace

std::string ReadRomFont(const std::string& path, const std::function<void()>& whileWaiting) {
  Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) Refuse(path, std::string("cannot be opened: ") + std::strerror(errno));
  struct stat status {};
  if (fstat(file.Get(), &status) != 0)
    Refuse(path, std::string("cannot be read: ") + std::strerror(errno));
  if (S_ISDIR(status.st_mode)) Refuse(path, NotAFont("is a directory"));
  std::string bytes = S_ISREG(status.st_mode)
                          ? ReadRegularFile(file.Get(), path, status, whileWaiting)
                          : ReadStream(file.Get(), path, whileWaiting);
  if (bytes.size() != kRomFontBytes) Refuse(path, HoldsBytes(bytes.size(), true));
  return bytes;
}

}  // namespace platform::display
