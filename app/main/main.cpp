// The entry point: makes the display the table of displays chooses
// (DisplayChoice.h), builds the emulated PC on it and runs the program. Every road ends here: an
// orderly end with its status, a fatal error with a one-line report and status 1, the window closed
// with status 0, a termination signal with status 1. The display always gives the terminal back
// first.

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
#include "app/StartUp.h"
#include "platform/display/Display.h"
#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/choice/DisplayChoice.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "platform/text/TextCodec.h"

namespace {

std::string WorkingDirectory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

void Report(const std::string& cp852Message) {
  std::string line = "znakopis: " + platform::text::Cp852ToUtf8(cp852Message) + "\n";
  std::fputs(line.c_str(), stderr);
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
  try {
    platform::machine::Pc pc(display, settings);
    int status = 0;
    try {
      status = app::RunProgram(pc, program_words::DosArgumentText(pc.FileSystem(), words));
    } catch (const platform::machine::ProgramExit& exit) {
      status = exit.status;
    }
    display.End();
    return status;
  } catch (const platform::machine::FatalError& error) {
    display.End();
    Report(error.what());
  } catch (const platform::machine::Terminated& ended) {
    display.End();
    // Closing the window and Esc on the too-small notice are the user's own
    // way out; a signal is not.
    if (ended.signal == 0) return 0;
  } catch (const std::exception& error) {
    display.End();
    Report(error.what());
  }
  return 1;
}

// "znakopis 1.0" on standard output; a failed write is reported as any
// other failed file operation.
int PrintVersion() {
  std::fputs("znakopis " ZNAKOPIS_VERSION "\n", stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  Report(std::string("standard output: ") + std::strerror(errno));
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
