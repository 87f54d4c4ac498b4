// The advisory lock that keeps a second editor off a font: exclusive, and
// never waited for. On Linux it is flock (FlockHostFile); a display whose
// platform has no such locks gives the PC its own (PcSettings): the web page
// takes a Web Lock named after the file, so that a second tab on the same
// font is refused as a second editor is.
#pragma once

namespace platform::machine {

enum class HostLock { kHeld, kHeldElsewhere, kNotKept };

// Locks the open host file fd, held until fd is closed; kNotKept when the
// file system keeps no such locks (some network ones), where editing goes on
// without.
using HostFileLocker = HostLock (*)(int fd);

HostLock FlockHostFile(int fd);

}  // namespace platform::machine
