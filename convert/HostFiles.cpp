/*
 * Opens a file, checks its kind and size on the open descriptor, and then reads it in one go. Each
 * way out after the opening closes the descriptor first.
 */
#include "convert/HostFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "convert/ConvertError.h"
#include "fontformats/Gzip.h"

namespace convert {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
  throw ConvertError(path, std::strerror(error));
}

}  // namespace

std::string ReadInputFile(const std::string& path) {
  // Without O_NONBLOCK, opening a named pipe that has no writer would hang before its kind could
  // be checked.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) Fail(path, errno);
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    // Saved because close may change errno.
    int error = errno;
    close(fd);
    Fail(path, error);
  }
  if (!S_ISREG(info.st_mode)) {
    close(fd);
    throw ConvertError(path, S_ISDIR(info.st_mode) ? "is a folder" : "not a regular file");
  }
  // Checked before the buffer is allocated, as its size comes from this number.
  if (static_cast<std::size_t>(info.st_size) > fontformats::kMaxFontFileBytes) {
    close(fd);
    throw ConvertError(path,
                       "too large for a font file (" + std::to_string(info.st_size) + " bytes)");
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  // A read may return less than asked for; bytes added after fstat are not read.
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

}  // namespace convert
