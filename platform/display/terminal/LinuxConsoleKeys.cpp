#include "platform/display/terminal/LinuxConsoleKeys.h"

#include <linux/tiocl.h>
#include <sys/ioctl.h>

namespace platform::display::terminal {

bool ConsoleCtrlHeld(int fd) {
  // The subcode goes in, the shift state comes back in the same byte.
  char request = TIOCL_GETSHIFTSTATE;
  if (ioctl(fd, TIOCLINUX, &request) != 0) return false;
  return ShiftStateHasCtrl(static_cast<unsigned char>(request));
}

}  // namespace platform::display::terminal
