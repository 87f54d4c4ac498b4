#include "services/MouseReader.h"

#include <cstdint>

#include "platform/machine/MouseDriver.h"
#include "platform/machine/ProgramInterface.h"

namespace services {

namespace {

namespace int33 = platform::machine::int33;

platform::machine::RegisterBlock Call(platform::machine::Pc& pc, int33::Function function,
                                      std::uint16_t bx = 0) {
  platform::machine::RegisterBlock r{.ax = function,
                                     .bx = bx,
                                     .ds = platform::machine::kKeepSegment,
                                     .es = platform::machine::kKeepSegment};
  pc.Interrupt(int33::kVector, r);
  return r;
}

platform::machine::ScreenCell CellOf(std::uint16_t x, std::uint16_t y) {
  return {.column0 = x / platform::machine::kMouseUnitsPerCell,
          .row0 = y / platform::machine::kMouseUnitsPerCell};
}

}  // namespace

void MouseReader::Start(platform::machine::Pc& pc) {
  if (started_) return;
  started_ = true;
  present_ = Call(pc, int33::kReset).ax == int33::kInstalled;
  if (present_) Call(pc, int33::kWheelSupport);
}

MouseReader::ButtonCounts MouseReader::ReadCounts(platform::machine::Pc& pc, MouseButton button) {
  const auto number = static_cast<std::uint16_t>(button);
  const auto press = Call(pc, int33::kPressData, number);
  const auto release = Call(pc, int33::kReleaseData, number);
  return {
      press.bx > 0, release.bx > 0,
      PointerEvent{
          .action = PointerAction::kPress, .button = button, .cell = CellOf(press.cx, press.dx)},
      PointerEvent{.action = PointerAction::kRelease,
                   .button = button,
                   .cell = CellOf(release.cx, release.dx)}};
}

void MouseReader::QueueButton(const ButtonCounts& counts, bool downNow) {
  // Only the last press and the last release are known: a button that is
  // down now was released (if at all) before its last press.
  if (counts.pressed && counts.released && downNow) {
    pending_.push_back(counts.release);
    pending_.push_back(counts.press);
    return;
  }
  // With the button up now, a quick click queues its press before its release.
  if (counts.pressed) pending_.push_back(counts.press);
  if (counts.released) pending_.push_back(counts.release);
}

std::optional<PointerEvent> MouseReader::Poll(platform::machine::Pc& pc) {
  for (;;) {
    std::optional<PointerEvent> next = NextEvent(pc);
    if (!next) return std::nullopt;
    if (Claimed(pc, *next)) continue;
    if (next->action == PointerAction::kPress) lastPress_ = next;
    return next;
  }
}

void MouseReader::ClaimClick() {
  if (lastPress_) claim_ = Claim{.press = *lastPress_};
  lastPress_.reset();
}

bool MouseReader::Claimed(platform::machine::Pc& pc, const PointerEvent& event) {
  if (!claim_ || event.action == PointerAction::kWheel) return false;
  Claim& claim = *claim_;
  if (claim.phase == Claim::Phase::kReleased) {
    if (event.action != PointerAction::kPress) return false;
    const std::uint32_t now = pc.GetConsole().Timer();
    // A count below the release's passed midnight: that long ago, the click is new.
    const bool second = event.button == claim.press.button && event.cell == claim.press.cell &&
                        now >= claim.releasedAt && now - claim.releasedAt <= kDoubleClickTicks;
    if (!second) {
      claim_.reset();
      return false;
    }
    claim.phase = Claim::Phase::kSecondClick;
    return true;
  }
  // The claimed click's own drags and release, or the second click's.
  if (event.button != claim.press.button) return false;
  if (event.action == PointerAction::kRelease) {
    if (claim.phase == Claim::Phase::kHeld) {
      claim.phase = Claim::Phase::kReleased;
      claim.releasedAt = pc.GetConsole().Timer();
    } else {
      claim_.reset();
    }
  }
  return true;
}

std::optional<PointerEvent> MouseReader::NextEvent(platform::machine::Pc& pc) {
  if (!started_) Start(pc);
  if (!present_) return std::nullopt;
  if (pending_.empty()) {
    // The position first (function 3): it lets what the display holds in
    // and marks it read, and the counts read after it (functions 5 and 6,
    // which let nothing in) belong to the same moment. A press, release or
    // move that came in between the reads would otherwise be seen in the
    // wrong order: a press after a lost release as a drag from the last one.
    const auto state = Call(pc, int33::kReadPosition);
    const ButtonCounts left = ReadCounts(pc, MouseButton::kLeft);
    const ButtonCounts right = ReadCounts(pc, MouseButton::kRight);
    const bool leftDown = (state.bx & 1) != 0;
    const bool rightDown = (state.bx & 2) != 0;
    QueueButton(left, leftDown);
    QueueButton(right, rightDown);
    const platform::machine::ScreenCell cell = CellOf(state.cx, state.dx);
    const bool moved = cell != cell_;
    cell_ = cell;
    if (moved && (leftDown || rightDown))
      pending_.push_back({.action = PointerAction::kMove,
                          .button = leftDown ? MouseButton::kLeft : MouseButton::kRight,
                          .cell = cell});
    const auto wheel = static_cast<std::int8_t>(platform::machine::High(state.bx));
    if (wheel != 0)
      pending_.push_back({.action = PointerAction::kWheel, .cell = cell, .steps = wheel});
  }
  if (pending_.empty()) return std::nullopt;
  const PointerEvent next = pending_.front();
  pending_.pop_front();
  return next;
}

}  // namespace services
