/*
 * Turns the text or character values of a terminal's mouse and mode reports into structs, or into
 * nullopt when a part is malformed or out of range. Both mouse parsers extract the numbers, make
 * the coordinates 0-based and hand them to one shared decoder of the button byte, which tells
 * wheel, motion, release and press apart. No state is kept between calls.
 */
#include "platform/display/terminal/PointerReports.h"

#include <array>

namespace platform::display::terminal {

namespace {

constexpr int kMotion = 32;
constexpr int kWheel = 64;
constexpr int kExtraButtons = 128;
constexpr int kModifiers = 4 | 8 | 16;
constexpr int kLegacyOffset = 32;

// The report of button byte b at 0-based x, y; release tells the SGR final m.
std::optional<PointerReport> Report(int b, int x, int y, bool release) {
  // Held modifiers are dropped first, so 16 (Ctrl with the left button) decodes like 0.
  b &= ~kModifiers;
  if ((b & kExtraButtons) != 0 || x < -1 || y < -1) return std::nullopt;
  int button = b & 3;
  PointerReport report{.button = button, .x = x, .y = y};
  // The wheel is tested first because its low bits give a direction, not a button: 65 leaves 1, a
  // step of +1, while 66 leaves 2 and is refused.
  if ((b & kWheel) != 0) {
    if (release || (b & kMotion) != 0 || button > 1) return std::nullopt;  // sideways or odd
    report.action = PointerReport::Action::kWheel;
    report.steps = button == 0 ? -1 : +1;
    report.button = kNoButton;
  } else if ((b & kMotion) != 0) {
    if (release) return std::nullopt;
    report.action = PointerReport::Action::kMove;
  } else if (release) {
    report.action = PointerReport::Action::kRelease;
  } else {
    if (button == kNoButton) return std::nullopt;  // SGR presses name their button
    report.action = PointerReport::Action::kPress;
  }
  return report;
}

}  // namespace

std::optional<PointerReport> SgrPointerReport(std::string_view parameters, char32_t final) {
  if (final != U'M' && final != U'm') return std::nullopt;
  if (parameters.size() > kLongestPointerReport || parameters.empty() || parameters[0] != '<') {
    return std::nullopt;
  }
  std::array<int, 3> fields{};
  std::size_t field = 0;
  int digits = 0;
  for (char c : parameters.substr(1)) {
    if (c == ';') {
      // Each separator needs digits before it, and a third one is refused before field can index
      // past the array.
      if (digits == 0 || ++field == fields.size()) return std::nullopt;
      digits = 0;
    } else if (c >= '0' && c <= '9' && digits < 5) {
      // Five digits at most keep the value within 99999, so the int cannot overflow.
      fields[field] = fields[field] * 10 + (c - '0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (field != 2 || digits == 0) return std::nullopt;
  // "<0;10;5" with final M gives a press of button 0 at x 9, y 4.
  return Report(fields[0], fields[1] - 1, fields[2] - 1, final == U'm');
}

std::optional<ModeReport> DecModeReport(std::string_view parameters, char32_t final) {
  // Five characters is the shortest answer, as in "?1;2$".
  if (final != U'y' || parameters.size() < 5 || parameters.front() != '?' ||
      parameters.back() != '$') {
    return std::nullopt;
  }
  std::string_view fields = parameters.substr(1, parameters.size() - 2);
  std::size_t separator = fields.find(';');
  if (separator == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view digits) -> std::optional<int> {
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    return value;
  };
  auto mode = number(fields.substr(0, separator));
  // A second semicolon would land in this part, where number refuses it as a non-digit.
  auto state = number(fields.substr(separator + 1));
  if (!mode || !state) return std::nullopt;
  return ModeReport{.mode = *mode, .state = *state};
}

std::optional<PointerReport> LegacyPointerReport(char32_t b, char32_t x, char32_t y) {
  // Values up to 223 fit the byte; terminals in UTF-8 send larger ones as
  // characters up to 2047.
  if (b < kLegacyOffset || b > 2047) return std::nullopt;
  for (char32_t c : {x, y}) {
    if (c < kLegacyOffset + 1 || c > 2047) return std::nullopt;
  }
  int button = static_cast<int>(b) - kLegacyOffset;
  // The motion bit is masked out, so 35 (motion, no button) matches as well as 3; the next test
  // passes 35 on as a move and leaves 3 as the release.
  bool release = (button & ~kModifiers & ~kMotion) == kNoButton && (button & kWheel) == 0;
  if (release && (button & kMotion) != 0) {
    // A motion with no button held.
    return Report(button, static_cast<int>(x) - kLegacyOffset - 1,
                  static_cast<int>(y) - kLegacyOffset - 1, false);
  }
  std::optional<PointerReport> report =
      Report(release ? 0 : button, static_cast<int>(x) - kLegacyOffset - 1,
             static_cast<int>(y) - kLegacyOffset - 1, release);
  // Report was given 0 in place of the button, so the missing button is put back here.
  if (report && release) report->button = kNoButton;
  return report;
}

}  // namespace platform::display::terminal
