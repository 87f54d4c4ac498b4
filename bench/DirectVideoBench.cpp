// The toolkit's direct video path: the editor redraws each 64-cell row of its
// character strip with one WriteCells call per keystroke, and dialogs save and
// restore whole screens as blocks. Each should cost microseconds, far below a
// frame of the display.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/display/HeadlessDisplay.h"
#include "platform/machine/Pc.h"
#include "textui/DirectVideo.h"
#include "textui/Frames.h"

namespace {

using namespace platform::machine;
using namespace platform::display;

void BM_StripRow(benchmark::State& state) {
  HeadlessDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp", .hostCwd = "/tmp"});
  pc.GetConsole().SelectPages(1, 1);
  std::string row(64, '\0');
  for (int i = 0; i < 64; ++i) row[i] = static_cast<char>(i * 4);
  for (auto _ : state) textui::WriteCells(pc, 3, 8, 7, 0, 0, row);
}
BENCHMARK(BM_StripRow);

void BM_SaveAndRestoreScreen(benchmark::State& state) {
  HeadlessDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp", .hostCwd = "/tmp"});
  pc.GetConsole().SelectPages(1, 1);
  for (auto _ : state) {
    const std::string block = textui::GetScreenBlock(pc, 1, 1, 25, 80);
    textui::PutScreenBlock(pc, block, 1, 1);
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_SaveAndRestoreScreen);

void BM_SeeThroughShadowedBox(benchmark::State& state) {
  HeadlessDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp", .hostCwd = "/tmp"});
  pc.GetConsole().SelectPages(2, 2);
  for (auto _ : state) {
    textui::BoxArgs box{.top = 3,
                        .left = 5,
                        .bottom = 23,
                        .right = 75,
                        .fg = 14,
                        .bg = 1,
                        .options = "sf",
                        .frameChars = ""};
    textui::DrawBox(pc, box);
  }
}
BENCHMARK(BM_SeeThroughShadowedBox);

}  // namespace
