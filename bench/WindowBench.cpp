// The window display's cost per frame: copying the visible page, the font
// memory and the cursor out of the Pc and drawing the 720x400 picture in
// software. A frame must take well under 2 ms. And its cost while the editor
// waits for a key: under 2% of a core, frames drawn only for the blink.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/HeadlessDisplay.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/StartupFont.h"
#include "platform/display/VgaPalette.h"
#include "platform/display/window/WindowDisplay.h"
#include "platform/machine/Console.h"
#include "platform/machine/Pc.h"

namespace {

using namespace platform::machine;
using namespace platform::display;
using namespace platform::display::window;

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
  std::vector<std::uint8_t> numbers(kPictureWidth * kPictureHeight);
  std::vector<std::uint32_t> pixels(numbers.size());
  BlinkPhase phase;
  for (auto _ : state) {
    ScreenState screen = CaptureScreen(pc);
    RenderScreen(screen, phase, numbers);
    ApplyVgaPalette(numbers, pixels);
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

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The editor waiting for a key in the window: the keyboard reader reads the
// ring's tail again and again, on a still screen (argument 0, as the editor's
// main screen) or with the cursor blinking (1, as in an input field). Runs on
// the real display when there is one, else on SDL's dummy driver.
// core_percent is the share of one core the process used.
void BM_WindowIdleWait(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  std::filesystem::path romFont = std::filesystem::temp_directory_path() / "znakopis-bench-rom.fon";
  std::ofstream(romFont, std::ios::binary) << std::string(4096, '\x3C');
  WindowDisplay display;
  Pc pc(display, PcSettings{.drives = "C=/tmp",
                            .hostCwd = "/tmp",
                            .startupFont = [&](const std::function<void()>& whileWaiting) {
                              return platform::display::BuildStartupFont(
                                  {.romFontPath = romFont.string(), .fontFolders = {}},
                                  whileWaiting);
                            }});
  Console& console = pc.GetConsole();
  console.SelectPages(1, 1);
  console.SetColour(7, 0);
  console.Clear();
  for (int row = 1; row <= 25; ++row) {
    console.Locate(row, 1);
    console.Write(std::string(80, static_cast<char>(0xC0 + row)));
  }
  console.Locate(12, 40, state.range(0) == 1, 8, 8);
  // The window's first frames (and the window system's first events) are no
  // part of the wait.
  for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
       std::chrono::steady_clock::now() < until;) {
    pc.PeekWord(0, 0x41C);
  }
  std::uint64_t framesBefore = display.FramesDrawn();
  double cpuStart = ProcessCpuSeconds();
  auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(pc.PeekWord(0, 0x41C));
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  state.counters["core_percent"] = 100 * (ProcessCpuSeconds() - cpuStart) / wall;
  state.counters["frames_per_second"] =
      static_cast<double>(display.FramesDrawn() - framesBefore) / wall;
  display.End();
  std::filesystem::remove(romFont);
}
BENCHMARK(BM_WindowIdleWait)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
