// Asks the terminal what it can show, before the full screen starts.
//
// Writes the kitty graphics query (when asked for), XTWINOPS 14t and 16t,
// XTSMGRAPHICS (the largest sixel image) and, last, Primary Device
// Attributes, which every terminal answers; its answer therefore ends the
// wait at once, and a terminal that answers nothing costs the time limit.
// Over a slow line the answers come later: what arrived by then is in
// `answers`, the start of an answer still arriving is at the end of `typed`,
// and the keyboard takes the rest (InputDecoder.h). The terminal is switched
// to raw input without echo meanwhile (the answers would otherwise be echoed
// onto the screen) and given back as it was. Whatever the user typed during
// the probe comes back in `typed`.
//
// Call order: once, while the program owns the terminal and before anything
// else reads from it.
#pragma once

#include <chrono>
#include <string>

#include "platform/display/graphics/TerminalAnswers.h"

namespace platform::display::graphics {

inline constexpr std::chrono::milliseconds kProbeTimeLimit{100};

struct ProbeResult {
  TerminalAnswers answers;
  std::string typed;
  std::chrono::milliseconds waited{0};
};

ProbeResult ProbeTerminal(int input, int output, bool askKitty,
                          std::chrono::milliseconds limit = kProbeTimeLimit);

// XTWINOPS 16t alone, for asking a cell's pixel size again.
std::string CellSizeQuery();

// The pixel size of the terminal's cells from the answers, or else from the
// pixel fields of the terminal's window size (TIOCGWINSZ on `terminal`);
// zeros when neither knows.
struct CellPixels {
  int width = 0;
  int height = 0;
  bool operator==(const CellPixels&) const = default;
};
CellPixels CellSize(const TerminalAnswers& answers, int terminal);

// The pixel fields of the terminal's window size (zeros where not told).
struct WindowPixels {
  int width = 0;
  int height = 0;
  bool operator==(const WindowPixels&) const = default;
};
WindowPixels PixelsOfWindow(int terminal);

}  // namespace platform::display::graphics
