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
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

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

// Whether the process sleeps waiting for input (in poll or select), not
// running, drawing or blocked on a full terminal. A kernel that hides where
// processes sleep ("0") leaves the sleep alone to tell.
inline bool WaitsForInput(int pid) {
  if (pid <= 0) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream statFile(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos || end + 2 >= stat.size() || stat[end + 2] != 'S') return false;
  std::ifstream wchanFile(proc + "/wchan");
  std::string wchan;
  wchanFile >> wchan;
  return wchan.empty() || wchan == "0" || wchan.find("poll") != std::string::npos ||
         wchan.find("select") != std::string::npos;
}

// Waits until the terminal's input queue is empty and programWaits() holds
// (the program waits for input, or has ended), on two looks in a row (the writer may still hold
// bytes between them, as tmux does for a moment), at most a minute; gives whether it did.
inline bool WaitUntilInputTaken(const std::function<std::string()>& terminalPath,
                                const std::function<bool()>& programWaits) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int quietLooks = 0;
  while (quietLooks < 2) {
    if (std::chrono::steady_clock::now() > end) return false;
    const bool quiet = PendingInput(terminalPath()) == 0 && programWaits();
    quietLooks = quiet ? quietLooks + 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace testing_support
