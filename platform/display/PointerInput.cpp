#include "platform/display/PointerInput.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

#include "platform/display/ScreenRenderer.h"
#include "platform/machine/Pc.h"

namespace platform::display {

namespace {

// floor(value / divisor) for a positive divisor.
int FloorDivide(int value, int divisor) {
  int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

ScreenPoint PointAtCell(int column, int row) {
  bool inside =
      column >= 0 && column < machine::kScreenColumns && row >= 0 && row < machine::kScreenRows;
  return {.column = std::clamp(column, 0, machine::kScreenColumns - 1),
          .row = std::clamp(row, 0, machine::kScreenRows - 1),
          .inside = inside};
}

ScreenPoint PointInPicture(int x, int y, int scale, int left, int top) {
  if (scale <= 0) return {};
  // In picture pixels first (floor, so that the margin left of the picture
  // is no part of its first column), then in cells.
  int px = FloorDivide(x - left, scale);
  int py = FloorDivide(y - top, scale);
  return PointAtCell(FloorDivide(px, kCellWidth), FloorDivide(py, kCellHeight));
}

std::optional<PointerEvent> EventAt(PointerEvent::Kind kind, const ScreenPoint& point,
                                    machine::MouseButton button, int steps) {
  bool needsScreen = kind == PointerEvent::Kind::kPress || kind == PointerEvent::Kind::kWheel;
  if (needsScreen && !point.inside) return std::nullopt;
  return PointerEvent{
      .kind = kind, .column = point.column, .row = point.row, .button = button, .steps = steps};
}

bool MouseWanted() {
  const char* choice = std::getenv("ZNAKOPIS_MOUSE");
  return !(choice && strcasecmp(choice, "off") == 0);
}

void ApplyPointerEvent(machine::Pc& pc, const PointerEvent& event) {
  machine::MouseDriver& mouse = pc.Mouse();
  if (event.placed) mouse.MoveToCell(event.column, event.row);
  switch (event.kind) {
    case PointerEvent::Kind::kMove:
      break;
    case PointerEvent::Kind::kPress:
      mouse.Press(event.button);
      break;
    case PointerEvent::Kind::kRelease:
      mouse.Release(event.button);
      break;
    case PointerEvent::Kind::kWheel:
      mouse.Wheel(event.steps);
      break;
  }
}

void PendingInput::Deliver(machine::Pc& pc, bool programWaits) {
  // A program that waits has looked long enough: the change it did not read
  // counts as seen, until the next pointer event makes another one.
  bool passing = programWaits;
  while (!items_.empty()) {
    bool overfull = items_.size() > kLimit;
    if (pc.Mouse().Unread() && !passing && !overfull) return;
    auto item = items_.front();
    items_.pop_front();
    if (const auto* key = std::get_if<keys::BiosKey>(&item)) {
      pc.StoreKey(*key);  // a full ring drops the key, as a PC's
    } else {
      ApplyPointerEvent(pc, std::get<PointerEvent>(item));
      passing = false;
    }
  }
}

}  // namespace platform::display
