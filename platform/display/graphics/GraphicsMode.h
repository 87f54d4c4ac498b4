// Which picture the full screen uses: text, or the emulated screen drawn as
// pixels through the kitty graphics protocol or sixel.
//
// ZNAKOPIS_GRAPHICS=kitty, sixel or off forces the choice (other values are
// ignored). Otherwise the terminal's answers decide: kitty when it answered
// the kitty query, else sixel when its device attributes name sixel, else
// text. Inside tmux or GNU screen the answers are the multiplexer's own, and
// only sixel it reports itself is used: a kitty answer there came from the
// terminal outside, whose images the multiplexer would not keep in place.
// The Linux virtual console (its device, or a TERM of linux) shows no pixels
// and prints what it does not understand: it is never asked, and stays text
// unless forced.
#pragma once

#include <optional>
#include <string_view>

#include "platform/display/graphics/TerminalAnswers.h"

namespace platform::display::graphics {

enum class GraphicsMode { kText, kKitty, kSixel };

// The setting of ZNAKOPIS_GRAPHICS, when it names a mode.
std::optional<GraphicsMode> ForcedGraphicsMode(const char* setting);

// TMUX or STY set, or a TERM of screen or tmux.
bool InsideMultiplexer(const char* tmux, const char* sty, const char* term);

// What decides the mode before the terminal says anything.
struct GraphicsSetting {
  std::optional<GraphicsMode> forced;
  bool insideMultiplexer = false;
  bool linuxConsole = false;

  // From the environment (ZNAKOPIS_GRAPHICS, TMUX, STY, TERM);
  // `linuxConsoleDevice`: the terminal is a Linux virtual console.
  static GraphicsSetting FromEnvironment(bool linuxConsoleDevice);

  // Whether the terminal is asked at all, and whether the kitty query is
  // among the questions.
  bool Ask() const;
  bool AskKitty() const { return !insideMultiplexer; }
};

GraphicsMode ChooseGraphicsMode(const GraphicsSetting& setting, const TerminalAnswers& answers);

}  // namespace platform::display::graphics
