/*
 * A name found in the table overrides the rules; otherwise the rows are tried in table order, by
 * rule alone in ChosenDisplay and by rule and successful making in MakeDisplay.
 */
#include "platform/display/choice/DisplayChoice.h"

#include <unistd.h>

#include <cstdlib>

namespace platform::display {

namespace {

const DisplayRow* Named(const DisplayFacts& facts) {
  if (!facts.named) return nullptr;
  for (const DisplayRow& row : Displays()) {
    if (row.name == *facts.named) return &row;
  }
  return nullptr;  // a name the table does not know is no choice
}

}  // namespace

bool AlwaysChosen(const DisplayFacts& /*facts*/) {
  return true;
}

DisplayFacts DisplayFacts::Read() {
  DisplayFacts facts;
  if (const char* named = std::getenv("ZNAKOPIS_DISPLAY")) facts.named = named;
  facts.inputIsTerminal = isatty(STDIN_FILENO) == 1;
  // Only presence counts: a variable set to an empty string still means a desktop.
  facts.desktop = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  return facts;
}

std::string_view ChosenDisplay(const DisplayFacts& facts) {
  if (const DisplayRow* named = Named(facts)) return named->name;
  for (const DisplayRow& row : Displays()) {
    if (row.chosen(facts)) return row.name;
  }
  // Reached when no rule holds; back() needs a table with at least one row.
  return Displays().back().name;
}

std::unique_ptr<Display> MakeDisplay(const DisplayFacts& facts, std::string& problem) {
  if (const DisplayRow* named = Named(facts)) return named->make(problem);
  for (const DisplayRow& row : Displays()) {
    if (!row.chosen(facts)) continue;
    // A failed row's text can remain in problem after a later row succeeds, so test the pointer,
    // not the text.
    if (std::unique_ptr<Display> display = row.make(problem)) return display;
  }
  return nullptr;
}

}  // namespace platform::display
