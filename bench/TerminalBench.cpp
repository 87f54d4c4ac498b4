// What the terminal display sends to a real terminal: the editor runs in a
// child process on an 80x25 pseudo-terminal (xterm-256color) with the real
// terminal display, on a font of noisy glyphs so that every glyph box changes
// with the code. The parent counts the bytes of the first screen and of the
// answer to each key, an answer being everything up to 100 ms of silence.
//
// Goals (a missed goal marks the benchmark as failed):
//   first screen                                 <= 24 KB
//   pixel toggle (Space)                         <= 64 bytes
//   code change (Ctrl+Right, three glyph boxes)  <= 4096 bytes
//   help box growth (F1)                         <= 1.05 clock ticks a step
//
// The reported time is manual: from writing the key to the last byte of the
// answer, so it shows how soon the terminal is up to date.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFontBytes = 4096;
constexpr std::string_view kSpace = " ";
constexpr std::string_view kCtrlRight = "\x1b[1;5C";
// The main screen's key line, as the terminal receives it in UTF-8.
constexpr std::string_view kMainScreenMark = "F1 = Pomoc";

// F1, and the help screen's key line (behind the growing box).
constexpr std::string_view kF1 = "\x1bOP";
constexpr std::string_view kHelpScreenMark = "Esc = konec";
constexpr double kSecondsPerTick = 65536.0 / 1193182.0;
constexpr double kHelpBoxSteps = 7;
// Steps are about 55 ms apart, so the help screen is whole only after a
// silence longer than that.
constexpr int kHelpQuietMs = 200;

constexpr std::size_t kFirstScreenGoal = 24 * 1024;
constexpr std::size_t kPixelToggleGoal = 64;
constexpr std::size_t kCodeChangeGoal = 4096;
constexpr double kTicksPerStepGoal = 1.05;

// A temporary host folder holding BENCH.FON, 4096 bytes of fixed noise.
class NoisyFontFolder {
 public:
  NoisyFontFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "znakopis-tbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::mt19937 noise(852);
    std::string glyphs(kFontBytes, '\0');
    for (char& byte : glyphs) byte = static_cast<char>(noise() & 0xFF);
    std::ofstream(path_ / "BENCH.FON", std::ios::binary) << glyphs;
  }
  ~NoisyFontFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  NoisyFontFolder(const NoisyFontFolder&) = delete;
  NoisyFontFolder& operator=(const NoisyFontFolder&) = delete;

  bool Ready() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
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
    display.Shutdown();
    _exit(status);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool alive_ = true;
  bool answeredAttributes_ = false;
};

// Starts the editor and reads its first screen; false (with the benchmark
// marked as failed) when the main screen did not appear.
bool StartEditor(benchmark::State& state, const NoisyFontFolder& folder, EditorOnPty& editor,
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

void ReportOverGoal(benchmark::State& state, const char* what, std::size_t bytes,
                    std::size_t goal) {
  if (bytes <= goal) return;
  const std::string message =
      std::string(what) + ": " + std::to_string(bytes) + " bytes, goal " + std::to_string(goal);
  state.SkipWithError(message.c_str());
}

// Each iteration starts the editor afresh and measures its first screen.
void BM_TerminalFirstScreen(benchmark::State& state) {
  std::size_t largest = 0;
  for (auto _ : state) {
    NoisyFontFolder folder;
    const auto start = Clock::now();
    EditorOnPty editor(folder.Path());
    Answer first;
    if (!StartEditor(state, folder, editor, &first)) break;
    state.SetIterationTime(std::chrono::duration<double>(first.lastByte - start).count());
    largest = std::max(largest, first.bytes.size());
  }
  state.counters["first_screen_bytes"] = static_cast<double>(largest);
  ReportOverGoal(state, "first screen", largest, kFirstScreenGoal);
}
BENCHMARK(BM_TerminalFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// One editor for all iterations: each sends the key and counts the answer.
void MeasureKey(benchmark::State& state, std::string_view key, const char* what, std::size_t goal) {
  NoisyFontFolder folder;
  EditorOnPty editor(folder.Path());
  Answer first;
  if (!StartEditor(state, folder, editor, &first)) {
    for (auto _ : state) {
    }
    return;
  }
  std::size_t total = 0;
  std::size_t largest = 0;
  for (auto _ : state) {
    const auto sent = Clock::now();
    editor.Send(key);
    const Answer answer = editor.Collect();
    if (answer.bytes.empty()) {
      state.SkipWithError(editor.Alive() ? "no answer to the key" : "the editor ended");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(answer.lastByte - sent).count());
    total += answer.bytes.size();
    largest = std::max(largest, answer.bytes.size());
  }
  const auto keys = std::max<benchmark::IterationCount>(state.iterations(), 1);
  state.counters["bytes_per_key"] = static_cast<double>(total) / static_cast<double>(keys);
  state.counters["bytes_per_key_max"] = static_cast<double>(largest);
  state.counters["first_screen_bytes"] = static_cast<double>(first.bytes.size());
  ReportOverGoal(state, what, largest, goal);
}

void BM_TerminalPixelToggle(benchmark::State& state) {
  MeasureKey(state, kSpace, "pixel toggle", kPixelToggleGoal);
}
BENCHMARK(BM_TerminalPixelToggle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

void BM_TerminalCodeChange(benchmark::State& state) {
  MeasureKey(state, kCtrlRight, "code change", kCodeChangeGoal);
}
BENCHMARK(BM_TerminalCodeChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(16);

// F1 grows the help box (3,5)-(23,75) out of its centre in seven steps, one
// clock tick apart, and then draws it in full: from the key to the last byte
// of the help screen lie seven waits for the next tick, the first one ending
// at the first tick boundary, so between six and seven ticks (330 to 385 ms).
// Esc closes the help again before the next round.
void BM_TerminalHelpBoxGrowth(benchmark::State& state) {
  NoisyFontFolder folder;
  EditorOnPty editor(folder.Path());
  Answer first;
  if (!StartEditor(state, folder, editor, &first)) {
    for (auto _ : state) {
    }
    return;
  }
  double longest = 0;
  for (auto _ : state) {
    const auto sent = Clock::now();
    editor.Send(kF1);
    const Answer answer = editor.Collect(kHelpQuietMs);
    if (answer.bytes.find(kHelpScreenMark) == std::string::npos) {
      state.SkipWithError(editor.Alive() ? "the help screen did not appear" : "the editor ended");
      break;
    }
    const double seconds = std::chrono::duration<double>(answer.lastByte - sent).count();
    state.SetIterationTime(seconds);
    longest = std::max(longest, seconds);
    editor.Send("\x1b");
    editor.Collect();
  }
  const double ticksPerStep = longest / kSecondsPerTick / kHelpBoxSteps;
  state.counters["ticks_per_step_max"] = ticksPerStep;
  if (ticksPerStep > kTicksPerStepGoal) {
    const std::string message = "help box: " + std::to_string(ticksPerStep) +
                                " ticks per step, goal " + std::to_string(kTicksPerStepGoal);
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_TerminalHelpBoxGrowth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
