// The real program (or a function of the test) in a child process on a fresh
// pseudo-terminal: everything it writes there (standard output and standard
// error alike, line breaks as the terminal sends them, "\r\n"), the keys sent
// to it, the terminal's size, answers to its questions as a terminal gives
// them, and its exit status.
//
// Usage: PtyRun run = RunOnPty({"/?"}, {.term = "dumb", .folder = dir});
//   or:  ProgramOnPty program({"T"}, {.folder = dir, .answers = {{"\x1b[c", "\x1b[?62;c"}}});
//        program.WaitForText("F1 = Pomoc"); program.Send("\x1b"); program.WaitForEnd();
// The child starts from the environment ChildProcess.h gives every child
// (nothing leading to another terminal or display), with TERM, LANG and the
// settings' variables. The destructor kills what still runs.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TerminalInput.h"
#include "tests/support/WaitFor.h"

namespace testing_support {

// A question the program may ask the terminal and the terminal's answer,
// given once, when the question first comes (or each time it comes). The
// answer travels as over a slow line where asked: after `delay`, and with
// `gap` between its bytes, each byte then on its own.
struct PtyAnswer {
  std::string question;
  std::string answer;
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds gap{0};
  bool everyTime = false;
};

struct PtySettings {
  const char* term = "xterm-256color";
  std::filesystem::path folder = std::filesystem::temp_directory_path();
  // Further variables, e.g. {"TERMINFO", "/tmp/entries"}.
  std::vector<std::pair<std::string, std::string>> environment{};
  // A ceiling for a program that never ends (RunOnPty).
  std::chrono::milliseconds limit = kPatience;
  // The terminal's size in cells and, where it has them, pixels.
  winsize size = {25, 80, 0, 0};
  std::vector<PtyAnswer> answers{};
};

class ProgramOnPty {
 public:
  // The program with these arguments.
  ProgramOnPty(const std::vector<std::string>& arguments, const PtySettings& settings)
      : answers_(settings.answers), asked_(answers_.size()) {
    std::vector<std::string> words{ZNAKOPIS_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    Start(settings, [&](std::vector<char*>& envp) {
      std::vector<char*> argv = CStrings(words);
      ExecChild(settings.folder, argv, envp);
    });
  }
  // body() in the child, its result the exit status (3 when it throws).
  ProgramOnPty(const std::function<int()>& body, const PtySettings& settings)
      : answers_(settings.answers), asked_(answers_.size()) {
    Start(settings, [&](std::vector<char*>& envp) {
      if (chdir(settings.folder.c_str()) != 0) _exit(126);
      environ = envp.data();
      int status = 3;
      try {
        status = body();
      } catch (...) {
      }
      std::fflush(nullptr);
      _exit(status);
    });
  }
  ~ProgramOnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  ProgramOnPty(const ProgramOnPty&) = delete;
  ProgramOnPty& operator=(const ProgramOnPty&) = delete;

  bool Started() const { return pid_ > 0 || status_ != -1; }
  pid_t Pid() const { return pid_; }
  const std::string& Output() const { return output_; }

  bool Send(const std::string& keys) const {
    return write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // The terminal takes another size, as a terminal window does (the program
  // gets SIGWINCH).
  void Resize(winsize size) const { ioctl(master_, TIOCSWINSZ, &size); }
  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }

  // Reads until done(output) holds; false when the program closed the
  // terminal first or the ceiling passed.
  bool WaitForOutput(const std::function<bool(const std::string&)>& done,
                     std::chrono::milliseconds ceiling = kPatience) {
    const auto end = std::chrono::steady_clock::now() + ceiling;
    while (!done(output_)) {
      if (!open_ || std::chrono::steady_clock::now() > end) return false;
      ReadFor(kLookInterval);
    }
    return true;
  }
  // Reads until text has come after byte `from` of the output.
  bool WaitForText(const std::string& text, std::size_t from = 0,
                   std::chrono::milliseconds ceiling = kPatience) {
    return WaitForOutput(
        [&](const std::string& output) { return output.find(text, from) != std::string::npos; },
        ceiling);
  }
  // Sends keys and reads until text has come after them and the program
  // waits for the next key with everything it wrote read.
  bool SendAndWaitFor(const std::string& keys, const std::string& text) {
    const std::size_t from = output_.size();
    if (!keys.empty() && !Send(keys)) return false;
    return WaitForText(text, from) && WaitUntilIdle();
  }
  // From now on the question gets this answer (one asked before does not).
  void AnswerFromNow(const PtyAnswer& answer) {
    answers_.push_back(answer);
    Asked fresh;
    fresh.searched = output_.size();
    asked_.push_back(fresh);
  }
  // Reads until every answer due has gone out, each question asked at least
  // once answered.
  bool WaitForAnswers(std::chrono::milliseconds ceiling = kPatience) {
    const auto end = std::chrono::steady_clock::now() + ceiling;
    auto answered = [&] {
      for (const Asked& asked : asked_) {
        if (asked.times == 0 || asked.sent < asked.pending.size()) return false;
      }
      return true;
    };
    while (!answered()) {
      if (!open_ || std::chrono::steady_clock::now() > end) return false;
      ReadFor(kLookInterval);
    }
    return true;
  }
  // Reads until the program has taken every key sent and sleeps waiting for
  // the next one (or has ended), and then what it wrote before.
  bool WaitUntilIdle() {
    std::string terminal = TerminalSide(master_);
    const bool idle = WaitUntilInputTaken([&] { return terminal; },
                                          [&] {
                                            ReadFor(std::chrono::milliseconds(0));
                                            return !open_ || WaitsForInput(pid_);
                                          });
    ReadFor(std::chrono::milliseconds(0));
    return idle;
  }
  // Reads to the end of the output, reaps the program and gives its exit
  // status: -1 when a signal ended it or it still ran after the ceiling.
  int WaitForEnd(std::chrono::milliseconds ceiling = kPatience) {
    const auto end = std::chrono::steady_clock::now() + ceiling;
    while (open_ && std::chrono::steady_clock::now() < end) ReadFor(kLookInterval);
    if (pid_ > 0) {
      int status = 0;
      if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                   std::chrono::duration_cast<std::chrono::milliseconds>(
                       end - std::chrono::steady_clock::now()))) {
        return -1;  // the destructor kills it
      }
      pid_ = -1;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
  }
  // Closes the terminal, as a terminal window that goes away does.
  void CloseTerminal() {
    if (master_ >= 0) close(master_);
    master_ = -1;
    open_ = false;
  }
  // Sends the signal, reads to the end and gives the exit status.
  int EndBy(int signal) {
    Signal(signal);
    return WaitForEnd();
  }

 private:
  void Start(const PtySettings& settings, const std::function<void(std::vector<char*>&)>& child) {
    std::vector<std::pair<std::string, std::string>> variables = {{"TERM", settings.term},
                                                                  {"LANG", "C.UTF-8"}};
    variables.insert(variables.end(), settings.environment.begin(), settings.environment.end());
    std::vector<std::string> environment = ChildEnvironment(variables);
    std::vector<char*> envp = CStrings(environment);
    winsize size = settings.size;
    std::fflush(nullptr);  // the child must not write the test's buffered output again
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) child(envp);
    open_ = pid_ > 0;
  }
  // Reads what comes within the time (at once when none), answering the
  // questions that came.
  void ReadFor(std::chrono::milliseconds time) {
    pollfd in{master_, POLLIN, 0};
    SendDue();
    while (open_ && poll(&in, 1, static_cast<int>(time.count())) == 1) {
      char buffer[65536];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) {
        open_ = false;  // the child has closed the terminal
        break;
      }
      output_.append(buffer, static_cast<std::size_t>(n));
      Answer();
      time = std::chrono::milliseconds(0);
    }
  }
  void Answer() {
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      const PtyAnswer& answer = answers_[i];
      Asked& asked = asked_[i];
      for (std::size_t at = output_.find(answer.question, asked.searched); at != std::string::npos;
           at = output_.find(answer.question, asked.searched)) {
        asked.searched = at + answer.question.size();
        if (asked.times++ > 0 && !answer.everyTime) continue;
        if (asked.sent == asked.pending.size()) asked.due = now + answer.delay;
        asked.pending += answer.answer;
      }
    }
    SendDue();
  }
  // Sends what of the answers is due by now.
  void SendDue() {
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      Asked& asked = asked_[i];
      while (open_ && asked.sent < asked.pending.size() && now >= asked.due) {
        const bool bytewise = answers_[i].gap.count() > 0;
        const std::size_t count = bytewise ? 1 : asked.pending.size() - asked.sent;
        if (!Send(asked.pending.substr(asked.sent, count))) open_ = false;
        asked.sent += count;
        asked.due = now + answers_[i].gap;
      }
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  bool open_ = false;
  int status_ = -1;
  std::vector<PtyAnswer> answers_;
  // How far the output was searched for each question, how often it came,
  // and the answer bytes due and sent.
  struct Asked {
    std::size_t searched = 0;
    int times = 0;
    std::string pending;
    std::size_t sent = 0;
    std::chrono::steady_clock::time_point due{};
  };
  std::vector<Asked> asked_;
  std::string output_;
};

struct PtyRun {
  std::string output{};
  int status = -1;  // the exit status; -1 when killed by a signal or the time limit
};

// The program with the terminal display, run to its end.
inline PtyRun RunOnPty(const std::vector<std::string>& arguments, PtySettings settings) {
  settings.environment.insert(settings.environment.begin(), {"ZNAKOPIS_DISPLAY", "terminal"});
  ProgramOnPty program(arguments, settings);
  if (!program.Started()) return {"forkpty failed", -1};
  const int status = program.WaitForEnd(settings.limit);
  return {program.Output(), status};
}

}  // namespace testing_support
