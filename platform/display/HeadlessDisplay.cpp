/*
 * Runs the display contract from a queue of scripted items and a clock that is just a number,
 * now_. The Add functions append to the queue, and ReadInput takes one item from its front each
 * time the program waits for input. When the program waits for the clock instead, ReadInput moves
 * now_ to the deadline and leaves the queue alone. Text for page 0 comes back through the recorder
 * set in the constructor and is kept with its attributes.
 */
#include "platform/display/HeadlessDisplay.h"

#include "platform/machine/Errors.h"
#include "platform/machine/Pc.h"

namespace platform::display {

// The base is built before now_ and clockLooks_, so the lambda must not run until construction is
// over; Display's constructor only stores it.
HeadlessDisplay::HeadlessDisplay() : Display([this] { return LookAtTheClock(); }) {
  UserScreen().RecordInstead([this](std::string_view cp852, std::uint8_t attribute,
                                    bool lineBreak) { Record(cp852, attribute, lineBreak); });
}

ClockReading HeadlessDisplay::LookAtTheClock() {
  ++clockLooks_;
  return {.steady = std::chrono::steady_clock::time_point(std::chrono::milliseconds(now_)),
          .millisecondsSinceMidnight = now_};
}

bool HeadlessDisplay::WaitsForTheClock(Deadline deadline) const {
  auto until = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.time_since_epoch());
  // A look that waits for nothing passes Deadline{}, which is 0 and so never later than now_.
  return !ProgramWaitsForInput() && until.count() > now_;
}

void HeadlessDisplay::AddText(std::string_view cp852) {
  for (char c : cp852) AddKey(keys::key::Char(static_cast<std::uint8_t>(c)));
}

namespace {

// floor(units / cell size), for units left of or above the screen too.
int CellOfUnits(int units) {
  // Division rounds toward zero, so with 8 units to a cell -1 would land in cell 0; the correction
  // gives -1, while -8 divides evenly and stays -1.
  int cell = units / machine::kMouseUnitsPerCell;
  return units < 0 && units % machine::kMouseUnitsPerCell != 0 ? cell - 1 : cell;
}

PointerEvent Unplaced(PointerAction action, machine::MouseButton button, int steps = 0) {
  return {.action = action, .button = button, .steps = steps, .placed = false};
}

}  // namespace

void HeadlessDisplay::AddMouseMove(int row1, int column1) {
  script_.emplace_back(PointerEvent{.action = PointerAction::kMove,
                                    .cell = machine::ScreenCell::FromRow1Column1(row1, column1)});
}

void HeadlessDisplay::AddMouseMoveUnits(int x, int y) {
  script_.emplace_back(PointerEvent{.action = PointerAction::kMove,
                                    .cell = {.column0 = CellOfUnits(x), .row0 = CellOfUnits(y)}});
}

void HeadlessDisplay::AddMousePress(MouseButton button) {
  script_.emplace_back(Unplaced(PointerAction::kPress, button));
}

void HeadlessDisplay::AddMousePressAt(int row1, int column1, MouseButton button) {
  script_.emplace_back(PointerEvent{.action = PointerAction::kPress,
                                    .button = button,
                                    .cell = machine::ScreenCell::FromRow1Column1(row1, column1)});
}

void HeadlessDisplay::AddMouseRelease(MouseButton button) {
  script_.emplace_back(Unplaced(PointerAction::kRelease, button));
}

void HeadlessDisplay::AddClick(int row1, int column1, MouseButton button) {
  AddMouseMove(row1, column1);
  AddMousePress(button);
  AddMouseRelease(button);
}

void HeadlessDisplay::AddDrag(const std::vector<machine::ScreenCell>& path, MouseButton button) {
  if (path.empty()) return;
  for (std::size_t i = 0; i < path.size(); ++i) {
    script_.emplace_back(PointerEvent{.action = PointerAction::kMove, .cell = path[i]});
    // The press follows the first move only, so a path of one cell becomes move, press, release.
    if (i == 0) AddMousePress(button);
  }
  AddMouseRelease(button);
}

void HeadlessDisplay::AddWheel(int steps) {
  script_.emplace_back(Unplaced(PointerAction::kWheel, MouseButton::kLeft, steps));
}

void HeadlessDisplay::Deliver(machine::Pc& pc, const ScriptItem& item) {
  if (const auto* burst = std::get_if<std::vector<keys::BiosKey>>(&item)) {
    for (keys::BiosKey key : *burst) pc.StoreKey(key);
  } else if (const auto* pause = std::get_if<Pause>(&item)) {
    // To the start of the tick so many ticks on.
    std::int64_t tick = TicksAt(now_) + static_cast<std::int64_t>(pause->ticks);
    // Rounded up, since the millisecond below still has the old count: one tick from 0 gives 55,
    // where TicksAt is 1, but at 54 it is still 0.
    now_ = (tick * kMillisecondsPerDay + kTicksPerDay - 1) / kTicksPerDay;
  } else {
    ApplyPointerEvent(pc, std::get<PointerEvent>(item));
  }
}

void HeadlessDisplay::ReadInput(machine::Pc& pc, Deadline deadline) {
  if (!ProgramWaitsForInput()) {
    if (WaitsForTheClock(deadline)) {
      now_ = std::chrono::duration_cast<std::chrono::milliseconds>(deadline.time_since_epoch())
                 .count();
    }
    return;
  }
  if (script_.empty()) {
    keys::BiosKey next;
    // The source is asked only once the script is empty, for one key per wait.
    if (source_ && source_(next)) {
      pc.StoreKey(next);
      return;
    }
    throw machine::ScriptEnded{};
  }
  // Deliver works on a reference into the queue, so the item is popped only afterwards.
  Deliver(pc, script_.front());
  script_.pop_front();
}

void HeadlessDisplay::Tone(int hertz, int ticks) {
  ++toneCount_;
  if (keepTones_) tones_.push_back({hertz, ticks});
}

void HeadlessDisplay::Record(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
  stream_.append(cp852);
  // One attribute per byte, the line break included, keeps both logs the same length and index.
  streamAttributes_.insert(streamAttributes_.end(), cp852.size(), attribute);
  if (lineBreak) {
    stream_ += '\n';
    streamAttributes_.push_back(attribute);
  }
}

}  // namespace platform::display
