// The web page's entry point: the emulated PC on the page's display, run
// again whenever the page asks (a font opened or dropped, the page shown
// again after it was hidden). Drive C: is the folder /c, which the page keeps
// in the browser's storage (IndexedDB) and has loaded before this starts.
//
// Every road ends as on Linux (app/ProgramRun.h): a fatal error's one line
// goes to the console (the browser's standard error) and the page's bar; the
// page hidden or closed ends the run as a termination signal does, the glyph
// under edit stored, with status 1.
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/web/BrowserPage.h"
#include "platform/display/web/WebDisplay.h"
#include "platform/machine/Pc.h"

namespace {

namespace display = platform::display;
namespace machine = platform::machine;

// The drive the page keeps, its current folder, and the start-up font the
// build made from Debian's console fonts (embedded in the program).
constexpr const char* kDrives = "C=/c";
constexpr const char* kDriveFolder = "/c";
constexpr const char* kStartupFont = "/rom/STARTUP.FON";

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
  return app::RunOnDisplay(screen, settings, [&](const platform::dos::DosFileSystem& /*files*/) {
    return ArgumentText(words);
  });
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
