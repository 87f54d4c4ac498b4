#include "platform/display/graphics/GraphicsMode.h"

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
  if ((tmux && *tmux) || (sty && *sty)) return true;
  std::string_view type(term ? term : "");
  return type.starts_with("screen") || type.starts_with("tmux");
}

GraphicsMode ChooseGraphicsMode(std::optional<GraphicsMode> forced, bool insideMultiplexer,
                                const TerminalAnswers& answers) {
  if (forced) return *forced;
  if (insideMultiplexer) return answers.sixel ? GraphicsMode::kSixel : GraphicsMode::kText;
  if (answers.kittyGraphics) return GraphicsMode::kKitty;
  if (answers.sixel) return GraphicsMode::kSixel;
  return GraphicsMode::kText;
}

}  // namespace platform::display::graphics
