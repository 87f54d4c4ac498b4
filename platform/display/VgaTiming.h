// The blink rates of a VGA in 80x25 text mode, from elapsed wall time.
//
// The adapter refreshes 720x400 at about 70.086 Hz; its cursor changes state
// every 8 frames and blinking characters every 16 frames, so a character
// blinks at half the cursor's rate.
#pragma once

#include <cstdint>

namespace platform::display {

// Which half of their cycles the cursor and blinking characters are in.
struct BlinkPhase {
  bool cursorOn = true;
  bool textOn = true;
  bool operator==(const BlinkPhase&) const = default;
};

inline constexpr std::int64_t kVgaFrameRateMilliHz = 70086;
inline constexpr int kCursorBlinkFrames = 8;
inline constexpr int kTextBlinkFrames = 16;

constexpr std::int64_t VgaFrameAt(std::int64_t milliseconds) {
  return milliseconds * kVgaFrameRateMilliHz / 1000000;
}

// Both blinks start in their visible half at time 0.
constexpr BlinkPhase BlinkPhaseAt(std::int64_t milliseconds) {
  std::int64_t frame = VgaFrameAt(milliseconds);
  return {.cursorOn = (frame / kCursorBlinkFrames) % 2 == 0,
          .textOn = (frame / kTextBlinkFrames) % 2 == 0};
}

// Milliseconds from `milliseconds` until the cursor blink next changes state
// (the text blink changes only at such moments too).
constexpr std::int64_t MillisecondsToNextBlink(std::int64_t milliseconds) {
  std::int64_t nextFrame = (VgaFrameAt(milliseconds) / kCursorBlinkFrames + 1) * kCursorBlinkFrames;
  // First whole millisecond at which VgaFrameAt reaches nextFrame.
  std::int64_t at = (nextFrame * 1000000 + kVgaFrameRateMilliHz - 1) / kVgaFrameRateMilliHz;
  return at - milliseconds;
}

}  // namespace platform::display
