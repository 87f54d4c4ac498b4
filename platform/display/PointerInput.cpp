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

ScreenPoint PointAtCell(ScreenCell cell) {
  bool inside = cell.column0 >= 0 && cell.column0 < machine::kScreenColumns && cell.row0 >= 0 &&
                cell.row0 < machine::kScreenRows;
  return {.cell = {.column0 = std::clamp(cell.column0, 0, machine::kScreenColumns - 1),
                   .row0 = std::clamp(cell.row0, 0, machine::kScreenRows - 1)},
          .inside = inside};
}

ScreenPoint PointInPicture(int x, int y, int scale, int left, int top) {
  if (scale <= 0) return {};
  // In picture pixels first (floor, so that the margin left of the picture
  // is no part of its first column), then in cells.
  int px = FloorDivide(x - left, scale);
  int py = FloorDivide(y - top, scale);
  return PointAtCell(
      {.column0 = FloorDivide(px, kCellWidth), .row0 = FloorDivide(py, kCellHeight)});
}

std::optional<PointerEvent> EventAt(PointerAction action, const ScreenPoint& point,
                                    machine::MouseButton button, int steps) {
  bool needsScreen = action == PointerAction::kPress || action == PointerAction::kWheel;
  if (needsScreen && !point.inside) return std::nullopt;
  return PointerEvent{.action = action, .button = button, .cell = point.cell, .steps = steps};
}

bool MouseWanted() {
  const char* choice = std::getenv("ZNAKOPIS_MOUSE");
  return !(choice && strcasecmp(choice, "off") == 0);
}

void ApplyPointerEvent(machine::Pc& pc, const PointerEvent& event) {
  machine::MouseDriver& mouse = pc.Mouse();
  if (event.placed) mouse.MoveToCell(event.cell);
  switch (event.action) {
    case PointerAction::kMove:
      break;
    case PointerAction::kPress:
      mouse.Press(event.button);
      break;
    case PointerAction::kRelease:
      mouse.Release(event.button);
      break;
    case PointerAction::kWheel:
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
