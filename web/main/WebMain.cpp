// The web page's entry point: the emulated PC on the page's display, run
// again whenever the page asks (a font opened or dropped, the page shown
// again after it was hidden). Drive C: is the folder /c, which the page keeps
// in the browser's storage (IndexedDB) and has loaded before this starts.
//
// Every road ends as on Linux: an orderly end with its status, a fatal error
// with a one-line report on the console (the browser's standard error) and
// status 1, the page hidden or closed as a termination signal, the glyph
// under edit stored, with status 1.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/web/BrowserPage.h"
#include "platform/display/web/WebDisplay.h"
#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"
#include "platform/text/TextCodec.h"

namespace {

namespace display = platform::display;
namespace machine = platform::machine;

// The drive the page keeps, its current folder, and the start-up font the
// build made from Debian's console fonts (embedded in the program).
constexpr const char* kDrives = "C=/c";
constexpr const char* kDriveFolder = "/c";
constexpr const char* kStartupFont = "/rom/STARTUP.FON";

void Report(const std::string& cp852Message) {
  std::string line = "znakopis: " + platform::text::Cp852ToUtf8(cp852Message) + "\n";
  std::fputs(line.c_str(), stderr);
}

std::string ArgumentText(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

int Run(const std::vector<std::string>& words) {
  display::web::WebDisplay screen;
  machine::PcSettings settings{.drives = kDrives,
                               .hostCwd = kDriveFolder,
                               .mouse = display::MouseWanted(),
                               .startupFont =
                                   [](const std::function<void()>& whileWaiting) {
                                     return display::BuildStartupFont({.romFontPath = kStartupFont},
                                                                      whileWaiting);
                                   },
                               .lockHostFile = display::web::LockFileInPage};
  try {
    machine::Pc pc(screen, settings);
    int status = 0;
    try {
      status = app::RunProgram(pc, ArgumentText(words));
    } catch (const machine::ProgramExit& exit) {
      status = exit.status;
    }
    screen.End();
    return status;
  } catch (const machine::FatalError& error) {
    screen.End();
    Report(error.what());
  } catch (const machine::Terminated&) {
    screen.End();
  } catch (const std::exception& error) {
    screen.End();
    Report(error.what());
  }
  return 1;
}

}  // namespace

int main() {
  // Emscripten's C library starts with every permission masked (umask 0777),
  // which would make every new file unreadable; a Linux process inherits 022.
  umask(022);
  for (;;) {
    std::vector<std::string> words = display::web::NextRunWords();
    display::web::ProgramEnded(Run(words));
  }
}
