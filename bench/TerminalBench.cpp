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

#include "bench/EditorOnPty.h"

namespace {

using bench_support::Answer;
using bench_support::Clock;
using bench_support::EditorOnPty;
using NoisyFontFolder = bench_support::FontFolder;
using bench_support::ReportOverGoal;
using bench_support::StartEditor;

constexpr std::string_view kSpace = " ";
constexpr std::string_view kCtrlRight = "\x1b[1;5C";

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
