// The real program in a child process on a fresh 80x25 pseudo-terminal, with
// the terminal display: everything it writes there (standard output and
// standard error alike, line breaks as the terminal sends them, "\r\n") and
// its exit status.
//
// Usage: PtyRun run = RunOnPty({"/?"}, {.term = "dumb", .folder = dir});
// A child that outlives the time limit is killed and gets status -1.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct PtySettings {
  const char* term = "xterm-256color";
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  // Further variables, e.g. {"TERMINFO", "/tmp/entries"}.
  std::vector<std::pair<std::string, std::string>> environment;
  // A ceiling for a program that never ends, far above a loaded machine's need.
  int limitMs = 60000;
};

struct PtyRun {
  std::string output;
  int status = -1;  // the exit status; -1 when killed by a signal or the time limit
};

inline PtyRun RunOnPty(const std::vector<std::string>& arguments, const PtySettings& settings) {
  std::fflush(nullptr);  // the child must not write the test's buffered output again
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return {"forkpty failed", -1};
  if (pid == 0) {
    if (chdir(settings.folder.c_str()) != 0) _exit(126);
    setenv("TERM", settings.term, 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("ZNAKOPIS_DISPLAY", "terminal", 1);
    for (const auto& [name, value] : settings.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(ZNAKOPIS_BINARY)};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(ZNAKOPIS_BINARY, argv.data());
    _exit(127);
  }
  PtyRun run;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.limitMs);
  bool timedOut = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, static_cast<int>(left.count())) != 1) continue;
    char buffer[4096];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // the child has closed the terminal
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  if (timedOut) kill(pid, SIGKILL);
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!timedOut && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

}  // namespace testing_support
