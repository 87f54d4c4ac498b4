// The web page's table of displays, its one display, and the PC's settings
// in the browser: drive C: is the folder /c, which the page keeps in the
// browser's storage (IndexedDB) and has loaded before the program starts;
// the start-up font is the one the build made from Debian's console fonts
// and embedded in the program; the font under edit is locked by the page's
// Web Lock (BrowserPage.h).
#include <array>
#include <functional>

#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/choice/DisplayChoice.h"
#include "platform/display/web/BrowserPage.h"
#include "platform/display/web/WebDisplay.h"

namespace platform::display {

namespace {

constexpr const char* kDrives = "C=/c";
constexpr const char* kDriveFolder = "/c";
// Where the build embeds the start-up font (web/CMakeLists.txt).
constexpr const char* kStartupFont = ZNAKOPIS_PAGE_STARTUP_FONT;

std::unique_ptr<Display> MakePage(std::string& /*problem*/) {
  return std::make_unique<web::WebDisplay>();
}

constexpr auto kDisplays = std::to_array<DisplayRow>({
    {.name = "web", .make = MakePage, .chosen = AlwaysChosen},
});

}  // namespace

std::span<const DisplayRow> Displays() {
  return kDisplays;
}

machine::PcSettings PlatformSettings() {
  return {.drives = kDrives,
          .hostCwd = kDriveFolder,
          .mouse = MouseWanted(),
          .startupFont =
              [](const std::function<void()>& whileWaiting) {
                return BuildStartupFont({.romFontPath = kStartupFont}, whileWaiting);
              },
          .lockHostFile = web::LockFileInPage};
}

}  // namespace platform::display
