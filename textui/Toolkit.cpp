#include "textui/Toolkit.h"

#include "platform/text/AsciiCase.h"

namespace textui {

int DecodeColour(char c, int low, int high, int fallback) {
  // The character's code (as an unsigned byte) counts up from "0"; anything
  // outside the routine's range, a blank included, asks for its default.
  const int value = static_cast<unsigned char>(c) - '0';
  return value < low || value > high ? fallback : value;
}

bool IsExitKey(const std::string& key, const std::string& exitKeys) {
  const std::size_t at = exitKeys.find(platform::text::UpperAscii(key));
  if (at == std::string::npos) return false;
  return at == 0 || exitKeys[at - 1] != '\0';
}

const ClickArea* ClickedArea(Toolkit& ui, const platform::machine::PointerEvent& event,
                             const std::vector<ClickArea>& areas) {
  if (event.action != platform::machine::PointerAction::kPress ||
      event.button != platform::machine::MouseButton::kLeft)
    return nullptr;
  for (const ClickArea& area : areas) {
    if (!area.Contains(event.cell)) continue;
    ui.exitClick = event.cell;
    // A click that ends the routine as a key would is a choice; one without
    // a key only moves within the caller's dialog.
    if (!area.key.empty()) ui.mouse.ClaimClick();
    return &area;
  }
  return nullptr;
}

const ClickArea* PollClickAreas(Toolkit& ui, const std::vector<ClickArea>& areas) {
  const std::optional<platform::machine::PointerEvent> event = ui.mouse.Poll(ui.pc);
  return event ? ClickedArea(ui, *event, areas) : nullptr;
}

}  // namespace textui
