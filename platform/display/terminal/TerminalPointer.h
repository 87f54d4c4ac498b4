// The mouse in the terminal: xterm's mouse tracking turned on and off, and
// its reports turned into pointer events on the emulated screen.
//
// While the full screen is up the terminal reports presses, releases, the
// wheel and motion with a button held (modes 1000 and 1002) in the SGR form
// (1006). Where the full screen is the VGA picture the terminal is asked
// whether it reports pixels (DECRQM for mode 1016); one that says it can is
// switched to them, and once it has confirmed the switch (a second answer)
// its reports are pixels, counted from the number FirstPixelOfReports gives
// for the terminal, and mapped through the picture's scale and place;
// until then they are cells, mapped to the picture's cells through the
// middle of the terminal's cell. A press or a wheel step off the emulated
// screen (the black margin round the picture, the cells beyond 80x25) is
// ignored. The middle button is no button of the PC's driver.
//
// On the Linux console, and with ZNAKOPIS_MOUSE=off, nothing is turned on.
//
// Ownership and call order: one per TerminalDisplay. StartBytes whenever the
// full screen starts or returns, StopBytes whenever it ends (the end, Ctrl+Z,
// the error report, a signal); ModeAnswer for every DECRQM answer; EventsFor
// for every report.
#pragma once

#include <string>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/display/graphics/TerminalAnswers.h"
#include "platform/display/terminal/PointerReports.h"

namespace platform::display::terminal {

class PictureScreen;

// What a terminal calls the first pixel of its pixel reports. xterm, which
// made mode 1016, counts pixels from 1, as it counts cells; kitty counts
// them from 0 (its pixel 0,0 comes as <0;0;0M). kitty is known by its
// answer to the graphics query, which only it and terminals of its
// protocol give; every other terminal is taken to count as xterm does.
int FirstPixelOfReports(const graphics::TerminalAnswers& answers);

class TerminalPointer {
 public:
  // The DEC private mode of pixel reports, as a DECRQM answer names it.
  static constexpr int kPixelMode = 1016;

  // wanted: ZNAKOPIS_MOUSE allows the mouse and the terminal is no Linux
  // console.
  explicit TerminalPointer(bool wanted) : wanted_(wanted) {}

  bool Reporting() const { return reporting_; }
  // Turns reporting on (and asks about pixels when a picture is shown,
  // whose reports then count from firstPixel).
  std::string StartBytes(bool picture, int firstPixel = 1);
  // Turns every mode off again; empty when none is on.
  std::string StopBytes();
  // The terminal's answer for a mode (DECRQM: 1 set, 2 reset, 0 and 4
  // unknown or fixed): what to send back.
  std::string ModeAnswer(int mode, int state);

  // The events of a report. picture is the picture screen while it shows
  // the emulated screen (nullptr while text does); cellWidth and cellHeight
  // are the terminal's cell in pixels (0 when it does not say).
  std::vector<PointerEvent> EventsFor(const PointerReport& report, const PictureScreen* picture,
                                      int columns, int rows, int cellWidth, int cellHeight) const;

 private:
  enum class Pixels { kNo, kAsked, kSwitching, kYes };
  ScreenPoint PointOf(const PointerReport& report, const PictureScreen* picture, int columns,
                      int rows, int cellWidth, int cellHeight) const;

  bool wanted_;
  bool reporting_ = false;
  Pixels pixels_ = Pixels::kNo;
  int firstPixel_ = 1;
};

}  // namespace platform::display::terminal
