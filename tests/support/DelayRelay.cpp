// A slow line between a terminal and a program, for tests: runs the command
// on a pseudo-terminal of its own and passes every byte between the terminal
// it was started in and that pseudo-terminal, each direction delayed by the
// given milliseconds, as a remote login with that much latency does. The
// window size goes across at once (the kernel's SIGWINCH is no byte).
//
// Usage: delay_relay MILLISECONDS COMMAND [ARGUMENT...]
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes on their way, each piece with the time it may go.
struct Piece {
  Clock::time_point due;
  std::string bytes;
};

// Reads what is there from `from` into `line`, due after `delay`; false at
// the end of that side.
bool Take(int from, std::deque<Piece>& line, std::chrono::milliseconds delay) {
  char buffer[65536];
  ssize_t n = read(from, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  if (n <= 0) return false;
  line.push_back({Clock::now() + delay, std::string(buffer, static_cast<std::size_t>(n))});
  return true;
}

// Writes the pieces that are due.
void Give(int to, std::deque<Piece>& line) {
  while (!line.empty() && line.front().due <= Clock::now()) {
    const std::string& bytes = line.front().bytes;
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(to, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    line.pop_front();
  }
}

int Wait(const std::deque<Piece>& a, const std::deque<Piece>& b) {
  Clock::time_point next = Clock::now() + std::chrono::milliseconds(50);
  for (const auto* line : {&a, &b}) {
    if (!line->empty() && line->front().due < next) next = line->front().due;
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
  return static_cast<int>(ms < 0 ? 0 : ms + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::chrono::milliseconds delay(std::atoi(argv[1]));
  winsize size{};
  ioctl(STDIN_FILENO, TIOCGWINSZ, &size);
  termios saved{};
  const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, terminal ? &saved : nullptr, &size);
  if (child < 0) return 1;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  if (terminal) {
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  std::deque<Piece> toProgram, toTerminal;
  bool programOpen = true;
  while (programOpen || !toTerminal.empty()) {
    winsize now{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &now) == 0 &&
        (now.ws_row != size.ws_row || now.ws_col != size.ws_col ||
         now.ws_xpixel != size.ws_xpixel || now.ws_ypixel != size.ws_ypixel)) {
      size = now;
      ioctl(master, TIOCSWINSZ, &size);
    }
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {master, POLLIN, 0}};
    int n = poll(ready, programOpen ? 2 : 1, Wait(toProgram, toTerminal));
    if (n > 0 && (ready[0].revents & (POLLIN | POLLHUP))) {
      if (!Take(STDIN_FILENO, toProgram, delay)) break;
    }
    if (n > 0 && programOpen && (ready[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      programOpen = Take(master, toTerminal, delay);
    }
    Give(master, toProgram);
    Give(STDOUT_FILENO, toTerminal);
  }
  if (terminal) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
