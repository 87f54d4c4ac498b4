// The entry point: makes the display the table of displays chooses
// (DisplayChoice.h), builds the emulated PC on it and runs the program
// (ProgramRun.h: every road ends there).

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramWords.h"
#include "app/ProgramRun.h"
#include "platform/display/Display.h"
#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/choice/DisplayChoice.h"
#include "platform/machine/Pc.h"

namespace {

std::string WorkingDirectory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

// Runs the program on the words (ProgramWords.h), which become its DOS
// argument text once the PC's drives are there to name their files.
int Run(platform::display::Display& display, const std::vector<std::string>& words) {
  platform::machine::PcSettings settings{
      .drives = std::getenv("ZNAKOPIS_DRIVES"),
      .hostCwd = WorkingDirectory(),
      .mouse = platform::display::MouseWanted(),
      .startupFont = [](const std::function<void()>& whileWaiting) {
        return platform::display::BuildStartupFont(
            platform::display::StartupFontSources::FromEnvironment(), whileWaiting);
      }};
  return app::RunOnDisplay(display, settings, [&](const platform::dos::DosFileSystem& files) {
    return program_words::DosArgumentText(files, words);
  });
}

// "znakopis 1.0" on standard output; a failed write is reported as any
// other failed file operation.
int PrintVersion() {
  std::fputs("znakopis " ZNAKOPIS_VERSION "\n", stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  app::ReportFailure(std::string("standard output: ") + std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  switch (program_words::ChooseRoad(words)) {
    case program_words::Road::kVersion:
      return PrintVersion();
    case program_words::Road::kMisusedSwitch:
      program_words::WriteUsageToStandardError();
      return 1;
    case program_words::Road::kHelp:
      words = {"/?"};
      break;
    case program_words::Road::kDos:
      break;
  }
  std::string problem;
  std::unique_ptr<platform::display::Display> display =
      platform::display::MakeDisplay(platform::display::DisplayFacts::Read(), problem);
  if (!display) {
    std::fputs(("znakopis: " + problem + "\n").c_str(), stderr);
    return 1;
  }
  return Run(*display, words);
}
