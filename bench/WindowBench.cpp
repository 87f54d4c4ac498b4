// The window display's cost per frame: copying the visible page, the font
// memory and the cursor out of the Pc and drawing the 720x400 picture in
// software. A frame must take well under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/HeadlessDisplay.h"
#include "platform/Pc.h"
#include "platform/window/ScreenRenderer.h"

namespace {

using namespace platform;

// Every cell filled, in many colours, with a busy font and the cursor shown.
void FillScreen(Pc& pc) {
  std::string font(4096, '\0');
  for (int i = 0; i < 4096; ++i) font[i] = static_cast<char>(i * 37 + (i >> 4));
  pc.LoadFont(0, font);
  Console& console = pc.GetConsole();
  console.SelectPages(1, 1);
  for (int row = 1; row <= 25; ++row) {
    console.SetColour(row % 32, row % 8);
    std::string text;
    for (int column = 1; column <= 80; ++column) {
      text += static_cast<char>((row * 80 + column) % 256);
    }
    console.Locate(row, 1);
    console.Write(text);
  }
  console.Locate(12, 40, true, 0, 15);
}

void BM_WindowFrame(benchmark::State& state) {
  HeadlessDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp", .hostCwd = "/tmp"});
  FillScreen(pc);
  std::vector<std::uint32_t> pixels(kPictureWidth * kPictureHeight);
  BlinkPhase phase;
  for (auto _ : state) {
    ScreenState screen = CaptureScreen(pc);
    RenderScreen(screen, phase, pixels);
    benchmark::DoNotOptimize(pixels.data());
    phase.textOn = !phase.textOn;
  }
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

// What a waiting editor pays per poll when nothing changed: the capture and
// the comparison with the frame on show.
void BM_WindowUnchangedPoll(benchmark::State& state) {
  HeadlessDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp", .hostCwd = "/tmp"});
  FillScreen(pc);
  ScreenState shown = CaptureScreen(pc);
  for (auto _ : state) {
    ScreenState screen = CaptureScreen(pc);
    benchmark::DoNotOptimize(screen == shown);
  }
}
BENCHMARK(BM_WindowUnchangedPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
