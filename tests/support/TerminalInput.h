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

#include <chrono>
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
// (the program waits for input, or has ended), on looks in a row over more
// than kSettledInput (the writer may still hold bytes between them, as tmux
// does for a moment, and a program that has just read an Esc sleeps in
// ncurses' wait for the rest of a key, 40 ms, where a key sent then would
// join the Esc as Alt), at most the ceiling of WaitFor; gives whether it did.
inline constexpr std::chrono::milliseconds kSettledInput{100};
inline bool WaitUntilInputTaken(const std::function<std::string()>& terminalPath,
                                const std::function<bool()>& programWaits) {
  int quietLooks = 0;
  std::chrono::steady_clock::time_point quietSince;
  return WaitFor([&] {
    // Both looks each time: programWaits() may read the program's output,
    // without which a program blocked on a full terminal never takes its input.
    const bool waits = programWaits();
    const bool quiet = PendingInput(terminalPath()) == 0 && waits;
    const auto now = std::chrono::steady_clock::now();
    if (quiet && quietLooks++ == 0) quietSince = now;
    if (!quiet) quietLooks = 0;
    return quietLooks >= 2 && now - quietSince >= kSettledInput;
  });
}

}  // namespace testing_support
