// The editor in a child process on an 80x25 pseudo-terminal with the real
// terminal display, for the benchmarks that count what it sends and how it
// answers: a host folder holding BENCH.FON, the child, and reads of its
// answers with time limits.
#pragma once

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "app/StartUp.h"
#include "platform/display/terminal/TerminalDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace bench_support {

using Clock = std::chrono::steady_clock;

inline constexpr std::size_t kFontBytes = 4096;

// A temporary host folder holding BENCH.FON: 4096 bytes of fixed noise, or
// of zeros (every pixel clear).
class FontFolder {
 public:
  explicit FontFolder(bool noisy = true)
      : FontFolder(noisy ? Noise() : std::string(kFontBytes, '\0')) {}
  // BENCH.FON holds these glyphs (kFontBytes of them).
  explicit FontFolder(const std::string& glyphs) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "znakopis-tbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::ofstream(path_ / "BENCH.FON", std::ios::binary) << glyphs;
  }
  ~FontFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  FontFolder(const FontFolder&) = delete;
  FontFolder& operator=(const FontFolder&) = delete;

  bool Ready() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  static std::string Noise() {
    std::mt19937 noise(852);
    std::string glyphs(kFontBytes, '\0');
    for (char& byte : glyphs) byte = static_cast<char>(noise() & 0xFF);
    return glyphs;
  }

  std::filesystem::path path_;
};

// Bytes read until the program fell silent, and when the last one came.
struct Answer {
  std::string bytes;
  Clock::time_point lastByte;
};

// The editor on "BENCH" in a child process on its own pseudo-terminal. Every
// read has a time limit, so a child that died or hangs cannot stall the
// benchmark; the destructor ends the child (asking first, then killing it)
// and reaps it.
class EditorOnPty {
 public:
  explicit EditorOnPty(const std::filesystem::path& folder) {
    std::fflush(nullptr);  // the child must not write the parent's buffered output again
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) RunChild(folder.string());
  }
  ~EditorOnPty() {
    if (pid_ <= 0) return;
    if (alive_) {
      Send("\x1b");
      Collect();
      Send("a");
      Collect();
    }
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      usleep(10'000);
    }
    close(master_);
  }
  EditorOnPty(const EditorOnPty&) = delete;
  EditorOnPty& operator=(const EditorOnPty&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Alive() const { return alive_; }

  void Send(std::string_view keys) {
    if (!alive_ || write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      alive_ = false;
  }

  // Reads until nothing came for quietMs after the first byte, or until
  // limitMs passed without an answer, or until the child closed the terminal.
  Answer Collect(int quietMs = 100, int limitMs = 5000) {
    Answer answer{{}, Clock::now()};
    const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    while (alive_ && Clock::now() < deadline) {
      pollfd in{master_, POLLIN, 0};
      const int ready = poll(&in, 1, quietMs);
      if (ready == 0) {
        if (!answer.bytes.empty()) break;
        continue;
      }
      char buffer[65536];
      const ssize_t n = ready > 0 ? read(master_, buffer, sizeof buffer) : -1;
      if (n <= 0) {
        alive_ = false;  // the child has closed the terminal
        break;
      }
      answer.bytes.append(buffer, static_cast<std::size_t>(n));
      answer.lastByte = Clock::now();
      if (!answeredAttributes_ && answer.bytes.find("\x1b[c") != std::string::npos) {
        // The device attributes, asked at start-up, as every terminal
        // answers them: a VT220 without graphics, so the screen stays text.
        static constexpr std::string_view kAttributes = "\x1b[?62;22c";
        answeredAttributes_ = true;
        if (write(master_, kAttributes.data(), kAttributes.size()) < 0) alive_ = false;
      }
    }
    return answer;
  }

 private:
  [[noreturn]] static void RunChild(const std::string& folder) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    const std::string drives = "C=" + folder;
    int status = 1;
    platform::display::terminal::TerminalDisplay display;
    try {
      platform::machine::Pc pc(
          display, platform::machine::PcSettings{.drives = drives.c_str(), .hostCwd = folder});
      try {
        status = app::RunProgram(pc, "BENCH");
      } catch (const platform::machine::ProgramExit& exit) {
        status = exit.status;
      }
    } catch (...) {  // a fatal error or an end asked from outside: status 1
    }
    display.End();
    _exit(status);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool alive_ = true;
  bool answeredAttributes_ = false;
};

// The font as the editor left it in the folder.
inline std::string ReadFont(const std::filesystem::path& folder) {
  std::ifstream in(folder / "BENCH.FON", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The main screen's key line, as the terminal receives it in UTF-8.
inline constexpr std::string_view kMainScreenMark = "F1 = Pomoc";

// Starts the editor and reads its first screen; false (with the benchmark
// marked as failed) when the main screen did not appear.
inline bool StartEditor(benchmark::State& state, const FontFolder& folder, EditorOnPty& editor,
                        Answer* first) {
  if (!folder.Ready() || !editor.Started()) {
    state.SkipWithError("could not prepare the folder or the pseudo-terminal");
    return false;
  }
  *first = editor.Collect(300);
  if (first->bytes.find(kMainScreenMark) == std::string::npos) {
    state.SkipWithError("the main screen did not appear");
    return false;
  }
  return true;
}

inline void ReportOverGoal(benchmark::State& state, const char* what, std::size_t bytes,
                           std::size_t goal) {
  if (bytes <= goal) return;
  const std::string message =
      std::string(what) + ": " + std::to_string(bytes) + " bytes, goal " + std::to_string(goal);
  state.SkipWithError(message.c_str());
}

}  // namespace bench_support
