#include "platform/display/HeadlessDisplay.h"

#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display {

void HeadlessDisplay::AddText(std::string_view cp852) {
  for (char c : cp852) AddKey(keys::key::Char(static_cast<std::uint8_t>(c)));
}

void HeadlessDisplay::AddMouseMove(int row, int column) {
  AddMouseMoveUnits((column - 1) * machine::kMouseUnitsPerCell,
                    (row - 1) * machine::kMouseUnitsPerCell);
}

void HeadlessDisplay::AddMouseMoveUnits(int x, int y) {
  script_.emplace_back(PointerEvent{.kind = PointerEvent::Kind::kMove, .x = x, .y = y});
}

void HeadlessDisplay::AddMousePress(MouseButton button) {
  script_.emplace_back(PointerEvent{.kind = PointerEvent::Kind::kPress, .button = button});
}

void HeadlessDisplay::AddMouseRelease(MouseButton button) {
  script_.emplace_back(PointerEvent{.kind = PointerEvent::Kind::kRelease, .button = button});
}

void HeadlessDisplay::AddClick(int row, int column, MouseButton button) {
  AddMouseMove(row, column);
  AddMousePress(button);
  AddMouseRelease(button);
}

void HeadlessDisplay::AddDrag(const std::vector<Cell>& path, MouseButton button) {
  if (path.empty()) return;
  AddMouseMove(path.front().row, path.front().column);
  AddMousePress(button);
  for (std::size_t i = 1; i < path.size(); ++i) AddMouseMove(path[i].row, path[i].column);
  AddMouseRelease(button);
}

void HeadlessDisplay::AddWheel(int steps) {
  script_.emplace_back(PointerEvent{.kind = PointerEvent::Kind::kWheel, .x = steps});
}

void HeadlessDisplay::Deliver(machine::Pc& pc, const ScriptItem& item) {
  if (const auto* burst = std::get_if<std::vector<keys::BiosKey>>(&item)) {
    for (keys::BiosKey key : *burst) pc.StoreKey(key);
    return;
  }
  const auto& event = std::get<PointerEvent>(item);
  machine::MouseDriver& mouse = pc.Mouse();
  switch (event.kind) {
    case PointerEvent::Kind::kMove:
      mouse.MoveTo(event.x, event.y);
      break;
    case PointerEvent::Kind::kPress:
      mouse.Press(event.button);
      break;
    case PointerEvent::Kind::kRelease:
      mouse.Release(event.button);
      break;
    case PointerEvent::Kind::kWheel:
      mouse.Wheel(event.x);
      break;
  }
}

void HeadlessDisplay::PumpInput(machine::Pc& pc, bool programWaits) {
  if (!programWaits) return;
  if (script_.empty()) {
    keys::BiosKey next;
    if (source_ && source_(next)) {
      pc.StoreKey(next);
      return;
    }
    throw machine::ScriptEnded{};
  }
  Deliver(pc, script_.front());
  script_.pop_front();
}

std::uint32_t HeadlessDisplay::Ticks(bool sameAsLast) {
  ++tickReads_;
  if (clockMovesOnWaitsOnly_ && !sameAsLast) return ticks_;
  return ++ticks_;
}

void HeadlessDisplay::Tone(int hertz, int ticks) {
  ++toneCount_;
  if (keepTones_) tones_.push_back({hertz, ticks});
}

void HeadlessDisplay::StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
  stream_.append(cp852);
  streamAttributes_.insert(streamAttributes_.end(), cp852.size(), attribute);
  if (lineBreak) {
    stream_ += '\n';
    streamAttributes_.push_back(attribute);
  }
}

void HeadlessDisplay::FontChanged(const machine::Pc&) {}

void HeadlessDisplay::VisiblePageChanged(machine::Pc&, int) {}

}  // namespace platform::display
