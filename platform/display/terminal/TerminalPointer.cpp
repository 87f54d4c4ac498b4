/*
 * Turns mouse reports from the terminal into pointer events on the emulated screen, and builds the
 * escape sequences that switch reporting on and off for the caller to write out. StartBytes must
 * come first, since until then EventsFor yields nothing and ModeAnswer stays silent. With a
 * picture up, a query and answer exchange moves reports from cells to pixels, and the state it
 * leaves in pixels_ decides how PointOf reads coordinates.
 */
#include "platform/display/terminal/TerminalPointer.h"

#include "platform/display/terminal/PictureScreen.h"

namespace platform::display::terminal {

namespace {

constexpr const char* kReportingOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr const char* kReportingOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
constexpr const char* kAskPixels = "\x1b[?1016$p";
constexpr const char* kPixelsOn = "\x1b[?1016h";
constexpr const char* kPixelsOff = "\x1b[?1016l";
constexpr int kModeSet = 1;
constexpr int kModeReset = 2;

std::optional<machine::MouseButton> DriverButton(int button) {
  if (button == 0) return machine::MouseButton::kLeft;
  if (button == 2) return machine::MouseButton::kRight;
  return std::nullopt;  // the middle one, or none
}

}  // namespace

// The number the terminal gives its first pixel: 0 where it answered for kitty graphics, otherwise
// 1. PointOf subtracts it.
int FirstPixelOfReports(const graphics::TerminalAnswers& answers) {
  return answers.kittyGraphics ? 0 : 1;
}

std::string TerminalPointer::StartBytes(bool picture, int firstPixel) {
  if (!wanted_) return "";
  reporting_ = true;
  firstPixel_ = firstPixel;
  std::string bytes = kReportingOn;
  if (picture) {
    // Asked anew each time: the terminal may be another after fg.
    pixels_ = Pixels::kAsked;
    bytes += kAskPixels;
  } else {
    pixels_ = Pixels::kNo;
  }
  return bytes;
}

// Pixel mode is switched off in every state but kNo, because in kSwitching the request to enable
// it has already gone out. A second call gives nothing.
std::string TerminalPointer::StopBytes() {
  if (!reporting_) return "";
  reporting_ = false;
  std::string bytes = pixels_ == Pixels::kNo ? "" : kPixelsOff;
  pixels_ = Pixels::kNo;
  return bytes + kReportingOff;
}

// Runs twice for a successful switch: state 2 while kAsked sends the enabling bytes and a new
// query, then state 1 while kSwitching settles on kYes. A first answer other than 1 or 2 keeps
// cell reports.
std::string TerminalPointer::ModeAnswer(int mode, int state) {
  if (mode != kPixelMode || !reporting_) return "";
  bool known = state == kModeSet || state == kModeReset;
  switch (pixels_) {
    case Pixels::kAsked:
      if (!known) {
        pixels_ = Pixels::kNo;
        return "";
      }
      // Reports already on their way are cells; the second answer comes
      // after the switch, and reports after it are pixels.
      pixels_ = Pixels::kSwitching;
      return std::string(kPixelsOn) + kAskPixels;
    case Pixels::kSwitching:
      pixels_ = state == kModeSet ? Pixels::kYes : Pixels::kNo;
      return "";
    default:
      return "";
  }
}

// Pixel example: report.x 15 with first pixel 0 becomes 16, which in cells 8 wide is column 2;
// with first pixel 1 it stays 15, column 1.
ScreenPoint TerminalPointer::PointOf(const PointerReport& report, const PictureScreen* picture,
                                     int columns, int rows, int cellWidth, int cellHeight) const {
  bool pixels = pixels_ == Pixels::kYes;
  // The report counts from 1; a pixel from the terminal's own first.
  const int x = pixels ? report.x + 1 - firstPixel_ : report.x;
  const int y = pixels ? report.y + 1 - firstPixel_ : report.y;
  if (picture) {
    if (pixels) return picture->PointAtPixel(x, y, columns, rows);
    return picture->PointAtCell(x, y, columns, rows);
  }
  if (pixels) {
    // Division rounds toward zero, so x = -3 would otherwise land in column 0, and a cell size of
    // zero cannot divide.
    if (cellWidth <= 0 || cellHeight <= 0 || x < 0 || y < 0) return {};
    return PointAtCell({.column0 = x / cellWidth, .row0 = y / cellHeight});
  }
  return PointAtCell({.column0 = report.x, .row0 = report.y});
}

std::vector<PointerEvent> TerminalPointer::EventsFor(const PointerReport& report,
                                                     const PictureScreen* picture, int columns,
                                                     int rows, int cellWidth,
                                                     int cellHeight) const {
  // While the terminal switches to pixels a report may be either: none counts.
  if (!reporting_ || pixels_ == Pixels::kSwitching) return {};
  ScreenPoint point = PointOf(report, picture, columns, rows, cellWidth, cellHeight);
  std::vector<PointerEvent> events;
  // An event is added only when EventAt yields one, so a report can end with none.
  auto add = [&](PointerAction action, machine::MouseButton button, int steps) {
    if (auto event = EventAt(action, point, button, steps)) events.push_back(*event);
  };
  using Action = PointerReport::Action;
  switch (report.action) {
    case Action::kMove:
      add(PointerAction::kMove, machine::MouseButton::kLeft, 0);
      break;
    case Action::kWheel:
      add(PointerAction::kWheel, machine::MouseButton::kLeft, report.steps);
      break;
    case Action::kPress:
      if (auto button = DriverButton(report.button)) add(PointerAction::kPress, *button, 0);
      break;
    case Action::kRelease:
      if (report.button == kNoButton) {
        // The legacy form names no button: whichever was down is up.
        add(PointerAction::kRelease, machine::MouseButton::kLeft, 0);
        add(PointerAction::kRelease, machine::MouseButton::kRight, 0);
      } else if (auto button = DriverButton(report.button)) {
        add(PointerAction::kRelease, *button, 0);
      }
      break;
  }
  return events;
}

}  // namespace platform::display::terminal
