// One key of each kind through the headless PC, the screen draws behind
// them, and a long editing session whose heap must stay flat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/EditingLoop.h"
#include "app/EditorState.h"
#include "app/MainScreen.h"
#include "bench/LiveHeap.h"
#include "platform/machine/Errors.h"
#include "tests/support/TestWorld.h"

namespace {

namespace key = platform::keys::key;
using platform::keys::BiosKey;

// An editor on a font in a fresh world, its main screen drawn once.
struct Bench {
  Bench() {
    std::string font(app::kFontBytes, '\0');
    for (std::size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>(i * 37);
    testing_support::WriteHostFile(w.HostPath("B.FON"), font);
    ed.font.Open(w.pc, "B.FON");
    ed.FontFileName = "B.FON";
    w.pc.GetConsole().SelectPages(1, 1);
  }
  // Runs the editor on the keys until the script is used up.
  void Run(const std::vector<BiosKey>& keys) {
    for (BiosKey k : keys) w.display.AddKey(k);
    try {
      app::RunEditor(ed);
    } catch (const platform::machine::ScriptEnded&) {
    }
  }
  testing_support::TestWorld w;
  textui::Toolkit ui{w.pc, "", ""};
  app::EditorState ed{ui};
};

constexpr int kKeysPerRun = 1000;

// The per-key cost of one kind of key: a run of kKeysPerRun such keys (the
// set-up of the screen counted once per run, a thousandth of it per key).
void KeysOfOneKind(benchmark::State& state, std::vector<BiosKey> pattern,
                   const std::vector<BiosKey>& prefix = {}) {
  std::vector<BiosKey> keys = prefix;
  while (keys.size() < kKeysPerRun + prefix.size()) {
    keys.insert(keys.end(), pattern.begin(), pattern.end());
  }
  for (auto _ : state) {
    state.PauseTiming();
    Bench b;
    state.ResumeTiming();
    b.Run(keys);
  }
  state.SetItemsProcessed(state.iterations() * kKeysPerRun);
}

void BM_PixelToggle(benchmark::State& state) {
  KeysOfOneKind(state, {key::kSpace});
}
BENCHMARK(BM_PixelToggle)->Unit(benchmark::kMillisecond);

void BM_CodeChange(benchmark::State& state) {
  KeysOfOneKind(state, {key::kSpace, key::kCtrlRight, key::kSpace, key::kCtrlLeft});
}
BENCHMARK(BM_CodeChange)->Unit(benchmark::kMillisecond);

void BM_Transformation(benchmark::State& state) {
  KeysOfOneKind(state, {key::Ctrl('I')});
}
BENCHMARK(BM_Transformation)->Unit(benchmark::kMillisecond);

void BM_StripBrowseStep(benchmark::State& state) {
  KeysOfOneKind(state, {key::kRight}, {key::kF9});
}
BENCHMARK(BM_StripBrowseStep)->Unit(benchmark::kMillisecond);

void BM_SelectGlyph(benchmark::State& state) {
  Bench b;
  app::SetUpEditor(b.ed);
  int code = 0;
  for (auto _ : state) {
    b.ed.CurrentCode = code = (code + 1) % 256;
    b.ed.GlyphModified = -1;
    app::SelectGlyph(b.ed);
  }
}
BENCHMARK(BM_SelectGlyph);

void BM_WholeMainScreen(benchmark::State& state) {
  Bench b;
  for (auto _ : state) app::SetUpEditor(b.ed);
}
BENCHMARK(BM_WholeMainScreen);

// 100,000 keys of every editing kind in one session. The live heap is read
// after 10,000, 55,000 and 100,000 keys: a leak of every key shows in both
// halves, a one-off allocation in one at most, so the smaller growth counts.
void BM_EnduranceHeapFlat(benchmark::State& state) {
  const std::vector<BiosKey> cycle = {
      key::kSpace,     key::kRight,    key::kCtrlRight, key::Ctrl('I'), key::kDown,
      key::Ctrl('C'),  key::kCtrlLeft, key::Ctrl('V'),  key::kCtrlHome, key::Ctrl('U'),
      key::kCtrlDown,  key::Char('1'), key::kF9,        key::Char('x'), key::kEnter,
      key::kBackspace, key::kCtrlUp,   key::Ctrl('R')};
  for (auto _ : state) {
    Bench b;
    b.w.display.KeepTones(false);
    int given = 0;
    std::array<double, 3> heap{};
    b.w.display.SetKeySource([&](BiosKey& next) {
      if (given == 10000) heap[0] = static_cast<double>(bench_support::LiveHeapBytes());
      if (given == 55000) heap[1] = static_cast<double>(bench_support::LiveHeapBytes());
      if (given == 100000) {
        heap[2] = static_cast<double>(bench_support::LiveHeapBytes());
        return false;
      }
      next = cycle[given++ % cycle.size()];
      return true;
    });
    b.Run({});
    double growthPerKey = std::min(heap[1] - heap[0], heap[2] - heap[1]) / 45000.0;
    state.counters["heap_growth_bytes_per_key"] = growthPerKey;
    if (growthPerKey > 0.5) {
      state.SkipWithError(
          ("the heap grows with every key: " + std::to_string(growthPerKey) + " bytes per key")
              .c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_EnduranceHeapFlat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
