// Child processes of a test: a command with its environment, folder and
// output, in a process group of its own, so that stopping it stops whatever
// it started too (a shell's children, a terminal's program); a command run to
// its end with both streams caught; and single quotes for the shell.
//
// Usage: ChildProcess editor({.command = {ZNAKOPIS_BINARY, "T"}, .folder = dir,
//                             .environment = {{"ZNAKOPIS_DISPLAY", "window"}}});
//        std::optional<int> status = editor.WaitForExit();  // or ~ChildProcess stops it
//        Finished run = RunToEnd({.command = {"sh", "-c", "..."}});
//        std::string out = ShellOutput("tool " + Quoted(path));
// Every child starts from the test's environment without the variables that
// would lead it to another display or terminal than the test's (DISPLAY,
// WAYLAND_DISPLAY, TMUX, STY, ZNAKOPIS_*, SDL_*), then takes the settings'.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/WaitFor.h"

extern char** environ;

namespace testing_support {

// Single quotes for the shell.
inline std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct ChildSettings {
  // The program (looked up on PATH when it has no slash) and its arguments.
  std::vector<std::string> command{};
  // Its working folder; empty: the test's own.
  std::filesystem::path folder{};
  // Variables set for it, after the ones that lead elsewhere are removed.
  std::vector<std::pair<std::string, std::string>> environment{};
  // Where its standard output and standard error go; empty: nowhere.
  std::filesystem::path output{};
};

// The exit status of a wait status: 128 + the signal when a signal ended it.
inline int ExitStatus(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// Whether a variable of the test's environment ("NAME=value") leads a child
// to another display, terminal or setting than the one its test gives it.
inline bool LeadsElsewhere(const std::string& entry) {
  for (const char* prefix :
       {"DISPLAY=", "WAYLAND_DISPLAY=", "TMUX=", "STY=", "ZNAKOPIS_", "SDL_"}) {
    if (entry.starts_with(prefix)) return true;
  }
  return false;
}

// The environment of a child: the test's without what leads elsewhere, and
// the settings' variables.
inline std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    if (!LeadsElsewhere(*entry)) entries.emplace_back(*entry);
  }
  for (const auto& variable : settings) {
    const std::string prefix = variable.first + "=";
    std::erase_if(entries, [&](const std::string& e) { return e.starts_with(prefix); });
    entries.push_back(prefix + variable.second);
  }
  return entries;
}

// Pointers into strings, as execve takes them.
inline std::vector<char*> CStrings(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// What runs in the child after fork: the folder, the environment, then the
// program; 126 when the folder is missing, 127 when the program is.
[[noreturn]] inline void ExecChild(const std::filesystem::path& folder, std::vector<char*>& argv,
                                   std::vector<char*>& envp) {
  if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
  environ = envp.data();
  execvp(argv[0], argv.data());
  _exit(127);
}

// Whether the child pid has ended, leaving it a zombie (WNOWAIT): while it is
// not reaped its number cannot name another process or group.
inline bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
         info.si_pid == pid;
}

// Stops a process group led by the child pid: SIGTERM, and SIGKILL to what is
// left once the leader has ended or has not within the ceiling; reaps the
// leader and gives its exit status.
inline int StopProcessGroup(pid_t pid, std::chrono::milliseconds ceiling = 10s) {
  if (pid <= 0) return -1;
  kill(-pid, SIGTERM);
  kill(-pid, SIGCONT);  // a stopped process cannot take its SIGTERM
  WaitFor([&] { return HasEnded(pid); }, ceiling);
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return ExitStatus(status);
}

// A program running beside the test in a process group of its own; the
// destructor stops the group.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildSettings& settings) {
    std::vector<std::string> words = settings.command;
    std::vector<std::string> variables = ChildEnvironment(settings.environment);
    std::vector<char*> argv = CStrings(words), envp = CStrings(variables);
    const std::string output = settings.output.empty() ? "/dev/null" : settings.output.string();
    std::fflush(nullptr);  // the child must not write the test's buffered output again
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      const int in = open("/dev/null", O_RDONLY);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(in, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      ExecChild(settings.folder, argv, envp);
    }
    // Also here, so that a signal to the group cannot come before the child made it.
    if (pid_ > 0) setpgid(pid_, pid_);
  }
  ~ChildProcess() { Stop(); }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }
  // The exit status (128 + the signal when a signal ended it), or nothing
  // when it still runs after the ceiling.
  std::optional<int> WaitForExit(std::chrono::milliseconds ceiling = kPatience) {
    if (pid_ <= 0) return status_;
    if (!WaitFor([&] { return HasEnded(pid_); }, ceiling)) return std::nullopt;
    kill(-pid_, SIGKILL);  // what it left behind in its group
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = ExitStatus(status);
    return status_;
  }
  // Stops it and everything in its group.
  void Stop() {
    if (pid_ > 0) status_ = StopProcessGroup(pid_);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A command run to its end.
struct Finished {
  int status = -1;  // 128 + the signal when a signal ended it; -1 when it outlived the ceiling
  std::string out{};
  std::string err{};
};

// Runs a command to its end with standard input from /dev/null, catching both
// streams; a command still running after the ceiling is stopped.
inline Finished RunToEnd(const ChildSettings& settings,
                         std::chrono::milliseconds ceiling = kPatience) {
  std::vector<std::string> words = settings.command;
  std::vector<std::string> variables = ChildEnvironment(settings.environment);
  std::vector<char*> argv = CStrings(words), envp = CStrings(variables);
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    ExecChild(settings.folder, argv, envp);
  }
  close(out[1]);
  close(err[1]);
  Finished finished;
  pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&finished.out, &finished.err};
  const auto end = std::chrono::steady_clock::now() + ceiling;
  bool timedOut = false;
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    if (poll(streams, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int k = 0; k < 2; ++k) {
      if (streams[k].fd < 0 || streams[k].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(streams[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        texts[k]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(streams[k].fd);
        streams[k].fd = -1;  // poll passes over a negative descriptor
      }
    }
  }
  for (const pollfd& stream : streams) {
    if (stream.fd >= 0) close(stream.fd);
  }
  if (timedOut) {
    StopProcessGroup(pid);
    return finished;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  finished.status = ExitStatus(status);
  return finished;
}

// The standard output of a shell command line; its standard error goes to
// the test's, where a failure shows it.
inline std::string ShellOutput(const std::string& line,
                               const std::vector<std::pair<std::string, std::string>>& env = {}) {
  const Finished run = RunToEnd({.command = {"/bin/sh", "-c", line}, .environment = env});
  std::fputs(run.err.c_str(), stderr);
  return run.out;
}

// Whether a command of this name is installed (on PATH).
inline bool Installed(const std::string& command) {
  return RunToEnd({.command = {"/bin/sh", "-c", "command -v " + Quoted(command)}}).status == 0;
}

}  // namespace testing_support
