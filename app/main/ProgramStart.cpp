#include "app/main/ProgramStart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/ProgramRun.h"
#include "app/main/ProgramWords.h"
#include "platform/display/Display.h"
#include "platform/display/choice/DisplayChoice.h"

namespace program_start {

namespace {

// "znakopis 1.0" on standard output; a failed write is reported as any
// other failed file operation.
int PrintVersion() {
  std::fputs("znakopis " ZNAKOPIS_VERSION "\n", stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  app::ReportFailure(std::string("standard output: ") + std::strerror(errno));
  return 1;
}

// The display the facts of the start choose, the PC on it, and the program
// on the words, which become its DOS argument text once the PC's drives are
// there to name their files.
int RunOnChosenDisplay(const std::vector<std::string>& words) {
  std::string problem;
  std::unique_ptr<platform::display::Display> display =
      platform::display::MakeDisplay(platform::display::DisplayFacts::Read(), problem);
  if (!display) {
    std::fputs(("znakopis: " + problem + "\n").c_str(), stderr);
    return 1;
  }
  return app::RunOnDisplay(*display, platform::display::PlatformSettings(),
                           [&](const platform::dos::DosFileSystem& files) {
                             return program_words::DosArgumentText(files, words);
                           });
}

}  // namespace

int RunProgramOnWords(std::vector<std::string> words) {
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
  return RunOnChosenDisplay(words);
}

}  // namespace program_start
