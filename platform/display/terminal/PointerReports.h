// The terminal's mouse reports (xterm's mouse tracking), read from the bytes
// of their escape sequences.
//
// SGR form (mode 1006; with mode 1016 the same with pixels): Esc [ < b ; x ; y
// and M for a press or a motion, m for a release. x and y count from 1
// (kitty's pixel reports count from 0: its first pixel gives -1 here). The
// legacy form (modes 1000/1002 alone): Esc [ M and three bytes, each 32 more
// than its value; a release there names no button. In b, the low two bits
// are the button (0 left, 1 middle, 2 right, 3 none), 4, 8 and 16 the Shift,
// Meta and Ctrl keys held, 32 a motion, 64 the wheel (button 0 a step away
// from the user, 1 toward), 128 the buttons beyond the wheel.
//
// Anything else (missing or extra fields, more digits than any screen needs,
// the extra buttons, sideways wheel) is no report: the sequence is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::display::terminal {

struct PointerReport {
  enum class Action : std::uint8_t { kMove, kPress, kRelease, kWheel };
  Action action = Action::kMove;
  // The button pressed, released or held while moving: 0 left, 1 middle,
  // 2 right; kNoButton for a motion without one or a legacy release.
  int button = 0;
  int steps = 0;  // the wheel: +1 toward the user (down), -1 away
  int x = 0;      // 0-based: a cell, or a pixel in pixel mode (-1: a 0 sent)
  int y = 0;
  bool operator==(const PointerReport&) const = default;
};
inline constexpr int kNoButton = 3;

// The longest parameter text of an SGR report that can be one: three fields
// of up to five digits and their separators.
inline constexpr std::size_t kLongestPointerReport = 1 + 3 * 5 + 2;

// The SGR report whose parameter bytes (from '<' on) and final byte are given.
std::optional<PointerReport> SgrPointerReport(std::string_view parameters, char32_t final);

// The legacy report of the three bytes after Esc [ M.
std::optional<PointerReport> LegacyPointerReport(char32_t b, char32_t x, char32_t y);

// The answer to a DECRQM question about a DEC private mode: Esc [ ? mode ;
// state $ y (parameters from '?' to '$', final y).
struct ModeReport {
  int mode = 0;
  int state = 0;  // 1 set, 2 reset, 0 unknown, 3 and 4 fixed
  bool operator==(const ModeReport&) const = default;
};
std::optional<ModeReport> DecModeReport(std::string_view parameters, char32_t final);

}  // namespace platform::display::terminal
