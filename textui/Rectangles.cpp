// ScrollRect (video BIOS scroll functions) and FillRect (console writes).
#include "textui/Rectangles.h"

#include <string>

#include "platform/machine/Memory.h"
#include "platform/machine/ProgramInterface.h"
#include "platform/machine/RegisterBlock.h"
#include "platform/text/AsciiCase.h"

namespace textui {
namespace {

namespace int10 = platform::machine::int10;

void ClampCorner(int& value) {
  if (value < 1 || value > 256) value = 1;
}

std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(value);
}

using platform::machine::kScreenColumns;
using platform::machine::kScreenRows;

// Console writes past column 80 wrap onto the next row (and scroll the page
// from row 25), so a fill or shadow that leaves the screen ends the program
// before anything is written.
void RequireOnScreen(const platform::machine::Pc& pc, int top, int left, int bottom, int right) {
  if (top >= 1 && left >= 1 && bottom <= kScreenRows && right <= kScreenColumns) return;
  pc.Fatal("FillRect", "rows " + std::to_string(top) + ".." + std::to_string(bottom) +
                           ", columns " + std::to_string(left) + ".." + std::to_string(right) +
                           " leave the 80x25 screen");
}

}  // namespace

void ScrollRect(platform::machine::Pc& pc, int& top, int& left, int& bottom, int& right, int& lines,
                int& background) {
  ClampCorner(top);
  ClampCorner(left);
  ClampCorner(bottom);
  ClampCorner(right);
  int10::Function function = int10::kScrollUp;
  if (lines < 0) {
    function = int10::kScrollDown;
    lines = -lines;
  }
  // The BIOS takes one byte of lines; 0 clears the whole rectangle.
  if (lines > 255) lines = 0;
  if (background < 0 || background > 15) background = 0;

  platform::machine::RegisterBlock registers;
  registers.ax = platform::machine::Word(function, Byte(lines));
  registers.bx = platform::machine::Word(Byte(background * 16), 0);
  registers.cx = platform::machine::Word(Byte(top - 1), Byte(left - 1));
  registers.dx = platform::machine::Word(Byte(bottom - 1), Byte(right - 1));
  registers.ds = platform::machine::kKeepSegment;
  registers.es = platform::machine::kKeepSegment;
  pc.Interrupt(int10::kVector, registers);
}

void FillRect(platform::machine::Pc& pc, int top, int left, int bottom, int right, int foreground,
              int background, std::string& options, std::string& fill) {
  options = platform::text::LowerAscii(options);
  fill = fill.empty() ? std::string(" ") : fill.substr(0, 1);
  platform::machine::Console& console = pc.GetConsole();
  const auto width = static_cast<std::size_t>(right - left + 1 > 0 ? right - left + 1 : 0);
  const bool shadow = options.find('s') != std::string::npos;
  const bool filled = options.find('u') != std::string::npos;
  // The shadow's cells: two columns right of the rectangle and one row below it.
  if (shadow) RequireOnScreen(pc, top + 1, left + 2, bottom + 1, right + 2);
  if (filled) RequireOnScreen(pc, top, left, bottom, right);

  if (shadow) {
    console.SetColour(foreground, background);
    for (int row = top + 1; row <= bottom; ++row) {
      console.Locate(row, right + 1);
      console.Write(fill + fill);
    }
    console.Locate(bottom + 1, left + 2);
    console.Write(std::string(width, fill[0]));
  }
  if (filled) {
    console.SetColour(foreground, background);
    for (int row = top; row <= bottom; ++row) {
      console.Locate(row, left);
      console.Write(std::string(width, fill[0]));
    }
  }
}

}  // namespace textui
