// The program's table of displays, and the PC's settings on Linux: from the
// environment (ZNAKOPIS_DRIVES, ZNAKOPIS_MOUSE, ZNAKOPIS_ROMFONT), the
// process's working directory, and flock for the font under edit.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/display/PointerInput.h"
#include "platform/display/StartupFont.h"
#include "platform/display/WindowModule.h"
#include "platform/display/choice/DisplayChoice.h"
#include "platform/display/terminal/TerminalDisplay.h"

namespace platform::display {

namespace {

std::unique_ptr<Display> MakeWindow(std::string& problem) {
  return LoadWindowDisplay(problem);
}

// The terminal's facts (ZNAKOPIS_GRAPHICS, TERM, TMUX, STY, whether standard
// input is a Linux console) are read as it is made, once at the start.
std::unique_ptr<Display> MakeTerminal(std::string& /*problem*/) {
  return std::make_unique<terminal::TerminalDisplay>();
}

// The user is at a desktop and not at a terminal (a menu entry, a file
// manager started the program).
bool AtTheDesktop(const DisplayFacts& facts) {
  return !facts.inputIsTerminal && facts.desktop;
}

constexpr auto kDisplays = std::to_array<DisplayRow>({
    {.name = "window", .make = MakeWindow, .chosen = AtTheDesktop},
    {.name = "terminal", .make = MakeTerminal, .chosen = AlwaysChosen},
});

std::string WorkingDirectory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

}  // namespace

std::span<const DisplayRow> Displays() {
  return kDisplays;
}

machine::PcSettings PlatformSettings() {
  return {.drives = std::getenv("ZNAKOPIS_DRIVES"),
          .hostCwd = WorkingDirectory(),
          .mouse = MouseWanted(),
          .startupFont = [](const std::function<void()>& whileWaiting) {
            return BuildStartupFont(StartupFontSources::FromEnvironment(), whileWaiting);
          }};
}

}  // namespace platform::display
