// Whether a program has taken what was typed to it and waits for more: the
// bytes still waiting in a pseudo-terminal's input queue, read on its
// terminal side, and where the kernel has the process sleeping. The editor
// reads the newest key and drops the keys piled up behind it (some screens
// also drop what was typed before they opened), so a test types the next key
// only once the editor waits for it, however slow the machine is.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/support/ProcessState.h"
#include "tests/support/WaitFor.h"

namespace testing_support {

// The bytes typed to the terminal and not read yet; -1 when it cannot be opened.
inline int PendingInput(const std::string& terminalPath) {
  int fd = open(terminalPath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  int pending = -1;
  if (ioctl(fd, FIONREAD, &pending) != 0) pending = -1;
  close(fd);
  return pending;
}

// The terminal side of a pseudo-terminal's master.
inline std::string TerminalSide(int master) {
  const char* name = ptsname(master);
  return name ? name : "";
}

// Waits until the terminal's input queue is empty and programWaits() holds
// (the program waits for input, or has ended), on two looks in a row (the
// writer may still hold bytes between them, as tmux does for a moment), at
// most the ceiling of WaitFor; gives whether it did.
inline bool WaitUntilInputTaken(const std::function<std::string()>& terminalPath,
                                const std::function<bool()>& programWaits) {
  int quietLooks = 0;
  return WaitFor([&] {
    const bool quiet = PendingInput(terminalPath()) == 0 && programWaits();
    quietLooks = quiet ? quietLooks + 1 : 0;
    return quietLooks >= 2;
  });
}

}  // namespace testing_support
