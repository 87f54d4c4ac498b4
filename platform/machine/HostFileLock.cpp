/*
 * Turns a non-blocking flock attempt, repeated while signals interrupt it, into a HostLock.
 */
#include "platform/machine/HostFileLock.h"

#include <sys/file.h>

#include <cerrno>

namespace platform::machine {

HostLock FlockHostFile(int fd) {
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return HostLock::kHeld;
  // Any other errno, such as ENOLCK, gives kNotKept, and LockOpening then proceeds unlocked.
  return errno == EWOULDBLOCK ? HostLock::kHeldElsewhere : HostLock::kNotKept;
}

}  // namespace platform::machine
