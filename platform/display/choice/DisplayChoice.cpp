#include "platform/display/choice/DisplayChoice.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

#include "platform/display/WindowModule.h"
#include "platform/display/terminal/LinuxConsoleFont.h"
#include "platform/display/terminal/TerminalDisplay.h"

namespace platform::display {

namespace {

struct DisplayRow {
  std::string_view name;
  std::unique_ptr<Display> (*make)(const DisplayFacts& facts, std::string& problem);
  bool (*chosen)(const DisplayFacts& facts);
};

std::unique_ptr<Display> MakeWindow(const DisplayFacts& /*facts*/, std::string& problem) {
  return LoadWindowDisplay(problem);
}

std::unique_ptr<Display> MakeTerminal(const DisplayFacts& facts, std::string& /*problem*/) {
  return std::make_unique<terminal::TerminalDisplay>(facts.terminalGraphics);
}

// The user is at a desktop and not at a terminal (a menu entry, a file
// manager started the program).
bool AtTheDesktop(const DisplayFacts& facts) {
  return !facts.inputIsTerminal && facts.desktop;
}

bool Always(const DisplayFacts& /*facts*/) {
  return true;
}

constexpr auto kDisplays = std::to_array<DisplayRow>({
    {.name = "window", .make = MakeWindow, .chosen = AtTheDesktop},
    {.name = "terminal", .make = MakeTerminal, .chosen = Always},
});

const DisplayRow* Named(const DisplayFacts& facts) {
  if (!facts.named) return nullptr;
  for (const DisplayRow& row : kDisplays) {
    if (row.name == *facts.named) return &row;
  }
  return nullptr;  // a name the table does not know is no choice
}

}  // namespace

DisplayFacts DisplayFacts::Read() {
  DisplayFacts facts;
  if (const char* named = std::getenv("ZNAKOPIS_DISPLAY")) facts.named = named;
  facts.inputIsTerminal = isatty(STDIN_FILENO) == 1;
  facts.desktop = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  facts.terminalGraphics =
      graphics::GraphicsSetting::FromEnvironment(terminal::IsLinuxConsole(STDIN_FILENO));
  return facts;
}

std::string_view ChosenDisplay(const DisplayFacts& facts) {
  if (const DisplayRow* named = Named(facts)) return named->name;
  for (const DisplayRow& row : kDisplays) {
    if (row.chosen(facts)) return row.name;
  }
  return kDisplays.back().name;
}

std::unique_ptr<Display> MakeDisplay(const DisplayFacts& facts, std::string& problem) {
  if (const DisplayRow* named = Named(facts)) return named->make(facts, problem);
  for (const DisplayRow& row : kDisplays) {
    if (!row.chosen(facts)) continue;
    if (std::unique_ptr<Display> display = row.make(facts, problem)) return display;
  }
  return nullptr;
}

}  // namespace platform::display
