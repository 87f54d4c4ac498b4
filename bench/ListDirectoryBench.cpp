// Listing a folder of 10,000 font files through the disk services, as the
// file dialog does each time it enters a folder. Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "services/DiskServices.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int kFileCount = 10000;

// Half the files have valid 8.3 names, half long names that need aliases.
void FillFontsFolder(testing_support::TestWorld& world) {
  for (int i = 0; i < kFileCount; ++i) {
    std::string name = i % 2 ? "font" + std::to_string(i) + ".fon"
                             : "long-font-name-" + std::to_string(i) + ".fon";
    testing_support::WriteHostFile(world.HostPath("fonts/" + name), "");
  }
}

// A folder listed for the first time, or changed since it was last listed:
// every entry is read from the host.
void BM_ListDirectoryOf10000Files(benchmark::State& state) {
  testing_support::TestWorld world;
  FillFontsFolder(world);
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    testing_support::WriteHostFile(world.HostPath("fonts/font1.fon"), "changed");
    state.ResumeTiming();
    std::string path = "C:\\FONTS";
    std::string pattern = "*.fon";
    bytes = services::ListDirectory(world.pc, path, pattern).size();
    benchmark::DoNotOptimize(bytes);
  }
  if (bytes != kFileCount * 13) state.SkipWithError("the listing lost entries");
}
BENCHMARK(BM_ListDirectoryOf10000Files)->Unit(benchmark::kMillisecond);

// The same folder listed again unchanged, as when the dialog comes back to it.
void BM_ListUnchangedDirectoryOf10000Files(benchmark::State& state) {
  testing_support::TestWorld world;
  FillFontsFolder(world);
  for (auto _ : state) {
    std::string path = "C:\\FONTS";
    std::string pattern = "*.fon";
    benchmark::DoNotOptimize(services::ListDirectory(world.pc, path, pattern).size());
  }
}
BENCHMARK(BM_ListUnchangedDirectoryOf10000Files)->Unit(benchmark::kMillisecond);

}  // namespace
