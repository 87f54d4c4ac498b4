// The entry point: picks a display, builds the emulated PC on it and runs the
// program. Every road ends here: an orderly end with its status, a fatal error
// with a one-line report and status 1, the window closed with status 0, a
// termination signal with status 1.
// The display always gives the terminal back first.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "platform/display/Display.h"
#include "platform/display/WindowModule.h"
#include "platform/display/terminal/TerminalDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "platform/text/TextCodec.h"

namespace {

// The argument text as DOS would pass it: the words joined by blanks, in CP852.
std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return platform::text::Utf8ToCp852(text);
}

bool WindowAskedFor() {
  const char* choice = std::getenv("ZNAKOPIS_DISPLAY");
  return choice && std::string(choice) == "window";
}

// What a Linux user types out of habit, seen before the DOS command line: a
// lone --help or -h asks for the usage text, as /? does; a lone --version
// for the program's name and version.
enum class LinuxOption { kNone, kHelp, kVersion };

LinuxOption FindLinuxOption(int argc, char** argv) {
  if (argc != 2) return LinuxOption::kNone;
  const std::string word = argv[1];
  if (word == "--help" || word == "-h") return LinuxOption::kHelp;
  if (word == "--version") return LinuxOption::kVersion;
  return LinuxOption::kNone;
}

bool WantsWindow() {
  const char* choice = std::getenv("ZNAKOPIS_DISPLAY");
  if (WindowAskedFor()) return true;
  if (choice && std::string(choice) == "terminal") return false;
  if (isatty(STDIN_FILENO)) return false;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

std::string WorkingDirectory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

void Report(const std::string& cp852Message) {
  std::string line = "znakopis: " + platform::text::Cp852ToUtf8(cp852Message) + "\n";
  std::fputs(line.c_str(), stderr);
}

int Run(platform::display::Display& display, const std::string& arguments) {
  platform::machine::PcSettings settings{.drives = std::getenv("ZNAKOPIS_DRIVES"),
                                         .hostCwd = WorkingDirectory()};
  try {
    platform::machine::Pc pc(display, settings);
    int status = 0;
    try {
      status = app::RunProgram(pc, arguments);
    } catch (const platform::machine::ProgramExit& exit) {
      status = exit.status;
    }
    display.Shutdown();
    return status;
  } catch (const platform::machine::FatalError& error) {
    display.Shutdown();
    Report(error.what());
  } catch (const platform::machine::Terminated& ended) {
    display.Shutdown();
    // Closing the window and Esc on the too-small notice are the user's own
    // way out; a signal is not.
    if (ended.signal == 0) return 0;
  } catch (const std::exception& error) {
    display.Shutdown();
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
  const LinuxOption option = FindLinuxOption(argc, argv);
  if (option == LinuxOption::kVersion) return PrintVersion();
  std::string arguments = option == LinuxOption::kHelp ? "/?" : ArgumentText(argc, argv);
  if (WantsWindow()) {
    std::string problem;
    if (std::unique_ptr<platform::display::Display> window =
            platform::display::LoadWindowDisplay(problem)) {
      return Run(*window, arguments);
    }
    // Asked for by name, the window must come or the run ends; chosen only
    // because a desktop is there, it gives way to the terminal.
    if (WindowAskedFor()) {
      std::fputs(("znakopis: " + problem + "\n").c_str(), stderr);
      return 1;
    }
  }
  platform::display::terminal::TerminalDisplay display;
  return Run(display, arguments);
}
