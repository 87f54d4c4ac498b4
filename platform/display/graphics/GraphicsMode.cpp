/*
 * Settles the picture mode in two steps around the terminal's answers. FromEnvironment gathers
 * what is known beforehand, and Ask tells from it whether querying is worthwhile.
 * ChooseGraphicsMode then weighs the same setting against the answers, the first matching rule
 * winning.
 */
#include "platform/display/graphics/GraphicsMode.h"

#include <cstdlib>
#include <string_view>

namespace platform::display::graphics {

std::optional<GraphicsMode> ForcedGraphicsMode(const char* setting) {
  if (!setting) return std::nullopt;
  std::string_view value(setting);
  if (value == "kitty") return GraphicsMode::kKitty;
  if (value == "sixel") return GraphicsMode::kSixel;
  if (value == "off") return GraphicsMode::kText;
  return std::nullopt;
}

bool InsideMultiplexer(const char* tmux, const char* sty, const char* term) {
  // A variable that is set but empty counts as unset.
  if ((tmux && *tmux) || (sty && *sty)) return true;
  std::string_view type(term ? term : "");
  // Prefixes, so that variants such as "screen-256color" match too.
  return type.starts_with("screen") || type.starts_with("tmux");
}

GraphicsSetting GraphicsSetting::FromEnvironment(bool linuxConsoleDevice) {
  const char* term = std::getenv("TERM");
  return {.forced = ForcedGraphicsMode(std::getenv("ZNAKOPIS_GRAPHICS")),
          .insideMultiplexer = InsideMultiplexer(std::getenv("TMUX"), std::getenv("STY"), term),
          .linuxConsole =
              linuxConsoleDevice || std::string_view(term ? term : "").starts_with("linux")};
}

bool GraphicsSetting::Ask() const {
  // A forced mode is tested before the console: forced sixel asks even there, forced text asks
  // nowhere.
  if (forced) return *forced != GraphicsMode::kText;  // only for the cells' pixels
  return !linuxConsole;
}

GraphicsMode ChooseGraphicsMode(const GraphicsSetting& setting, const TerminalAnswers& answers) {
  if (setting.forced) return *setting.forced;
  if (setting.linuxConsole) return GraphicsMode::kText;
  if (setting.insideMultiplexer) return answers.sixel ? GraphicsMode::kSixel : GraphicsMode::kText;
  if (answers.kittyGraphics) return GraphicsMode::kKitty;
  if (answers.sixel) return GraphicsMode::kSixel;
  return GraphicsMode::kText;
}

}  // namespace platform::display::graphics
