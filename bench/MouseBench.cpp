// The mouse in the terminal: the editor on an 80x25 pseudo-terminal with the
// real terminal display is sent xterm's mouse reports (SGR form) as a
// terminal sends them while the left button drags across the editing grid.
//
// Goals (a missed goal marks the benchmark as failed):
//   drag across the grid's rows, a real font,
//   one pixel an event                         <= 64 bytes a painted pixel,
//                                                 on average
//   200 motion events a second, serpentine     no drawn pixel missed
//
// The reported time is manual: from writing the report to the last byte of
// the answer (the drag), or the whole serpentine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/EditorOnPty.h"
#include "platform/display/StartupFont.h"

namespace {

using bench_support::Answer;
using bench_support::Clock;
using bench_support::EditorOnPty;
using bench_support::FontFolder;

constexpr std::size_t kBytesPerPixelGoal = 64;
constexpr int kEventsPerSecond = 200;

// The report for the grid's pixel (x, y): b is the button byte (0 a press
// or a release of the left button, 32 a motion with it held), final M or m.
std::string Report(int b, int x, int y, char final = 'M') {
  const int column = 25 + 2 * x;  // two cells a pixel, from column 25
  const int row = 9 + y;
  return "\x1b[<" + std::to_string(b) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         final;
}

// Each iteration drags a serpentine over the whole grid of a real font (the
// VGA font built from Debian's console fonts, as the window's), one pixel a
// report, each answered before the next: along a row, one down, back along
// the next, so that every eighth step crosses a row. The bytes each painted
// pixel costs.
void BM_TerminalMouseDrag(benchmark::State& state) {
  FontFolder folder(platform::display::BuildStartupFont({}));
  EditorOnPty editor(folder.Path());
  Answer first;
  if (!bench_support::StartEditor(state, folder, editor, &first)) {
    for (auto _ : state) {
    }
    return;
  }
  std::size_t total = 0;
  std::size_t largest = 0;
  std::size_t pixels = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (int step = 0; step < 128; ++step) {
      const int y = step / 8;
      const int x = y % 2 == 0 ? step % 8 : 7 - step % 8;
      const auto sent = Clock::now();
      editor.Send(Report(step == 0 ? 0 : 32, x, y));
      const Answer answer = editor.Collect();
      if (answer.bytes.empty()) {
        state.SkipWithError(editor.Alive() ? "no answer to a report" : "the editor ended");
        return;
      }
      seconds += std::chrono::duration<double>(answer.lastByte - sent).count();
      total += answer.bytes.size();
      largest = std::max(largest, answer.bytes.size());
      ++pixels;
    }
    editor.Send(Report(0, 0, 15, 'm'));
    editor.Collect(50, 200);  // a release changes nothing on the screen
    state.SetIterationTime(seconds);
  }
  state.counters["bytes_per_pixel"] = static_cast<double>(total) / static_cast<double>(pixels);
  state.counters["bytes_per_pixel_max"] = static_cast<double>(largest);
  // The goal is the drag's cost a pixel: a step down a row sends two rows,
  // each in a refresh of its own (CursesScreen.h), and costs more than one
  // along a row.
  bench_support::ReportOverGoal(state, "a painted pixel on average", total / pixels,
                                kBytesPerPixelGoal);
}
BENCHMARK(BM_TerminalMouseDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// Each iteration drags a serpentine over all 128 pixels of glyph 0 on a
// clear font, one pixel an event at 200 events a second, without waiting
// for the answers, ends the editor (which stores the glyph) and counts the
// pixels of the stored glyph that were missed.
void BM_TerminalMouseMotionRate(benchmark::State& state) {
  int missedMost = 0;
  for (auto _ : state) {
    FontFolder folder(false);
    double seconds = 0;
    {
      EditorOnPty editor(folder.Path());
      Answer first;
      if (!bench_support::StartEditor(state, folder, editor, &first)) return;
      std::vector<std::string> reports;
      for (int y = 0; y < 16; ++y) {
        for (int i = 0; i < 8; ++i) {
          const int x = y % 2 == 0 ? i : 7 - i;
          reports.push_back(Report(reports.empty() ? 0 : 32, x, y));
        }
      }
      const auto start = Clock::now();
      auto next = start;
      for (const std::string& report : reports) {
        std::this_thread::sleep_until(next);  // the pace of a terminal's motion reports
        editor.Send(report);
        editor.Collect(1, 2);  // what has come so far, hardly waiting
        next += std::chrono::microseconds(1'000'000 / kEventsPerSecond);
      }
      editor.Send(Report(0, 0, 15, 'm'));
      seconds = std::chrono::duration<double>(editor.Collect(300).lastByte - start).count();
    }  // the editor ends with Esc and Ano, storing the glyph
    std::string font = bench_support::ReadFont(folder.Path());
    int missed = 0;
    for (int y = 0; y < 16; ++y) {
      missed += 8 - __builtin_popcount(static_cast<unsigned char>(
                        y < static_cast<int>(font.size()) ? font[y] : 0));
    }
    missedMost = std::max(missedMost, missed);
    state.SetIterationTime(seconds);
  }
  state.counters["pixels_missed_max"] = missedMost;
  if (missedMost > 0) {
    const std::string message = std::to_string(missedMost) + " drawn pixels missed, goal 0";
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_TerminalMouseMotionRate)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
