// What the kernel says a process is doing, read from /proc: whether it sleeps
// waiting for input, and whether anything of a process group runs or waits
// for a core. A process may end while it is looked at; it then reads as
// sleeping no more and running no more.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace testing_support {

// A small file of /proc, empty when it cannot be read (the process has gone).
// Read with read(2): a stream would throw when the process goes between the
// open and the read.
inline std::string ProcFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// The state letter and the process group of a stat line ("R", "S", ...);
// state 0 when the line cannot be read.
struct TaskState {
  char state = 0;
  long processGroup = 0;
};
inline TaskState ParseStat(const std::string& stat) {
  TaskState task;
  // After the command's closing parenthesis: state, parent, group.
  const std::size_t end = stat.rfind(')');
  if (end == std::string::npos) return task;
  std::istringstream fields(stat.substr(end + 1));
  long parent = 0;
  fields >> task.state >> parent >> task.processGroup;
  return task;
}

// Whether the process sleeps waiting for input (in poll or select), not
// running, drawing or blocked on a full terminal. A kernel that hides where
// processes sleep ("0") leaves the sleep alone to tell.
inline bool WaitsForInput(int pid) {
  if (pid <= 0) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (ParseStat(ProcFile(proc + "/stat")).state != 'S') return false;
  std::string wchan = ProcFile(proc + "/wchan");
  wchan = wchan.substr(0, wchan.find_first_of(" \n"));
  return wchan.empty() || wchan == "0" || wchan.find("poll") != std::string::npos ||
         wchan.find("select") != std::string::npos;
}

// Whether no thread of the process group runs or waits for a core: each
// sleeps (waiting for input, a timer or another thread) or has ended. A
// program that a busy machine has not given a core yet is not idle, however
// long its picture has stayed the same.
inline bool NothingRunsIn(pid_t group) {
  std::error_code error;
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code gone;
    for (const auto& task : std::filesystem::directory_iterator(process.path() / "task", gone)) {
      const TaskState state = ParseStat(ProcFile((task.path() / "stat").string()));
      if (state.processGroup == group && state.state == 'R') return false;
    }
  }
  return true;
}

}  // namespace testing_support
