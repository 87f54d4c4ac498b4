// DrawBox, FrameOutline and SetAttrRect.
//
// Boxes are written through the console (cursor and current colour); the
// see-through shadow and SetAttrRect change attribute bytes straight in the
// displayed page so the characters under them stay.
#include "textui/Frames.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"
#include "textui/DirectVideo.h"
#include "textui/StridedCopy.h"

namespace textui {
namespace {

// Border characters in drawing order: top-left, horizontal, top-right,
// vertical, bottom-right, bottom-left (CP852 box-drawing bytes).
constexpr std::size_t kFrameCharCount = 6;
constexpr auto kDoubleLine = std::to_array<char>({'\xC9', '\xCD', '\xBB', '\xBA', '\xBC', '\xC8'});
constexpr auto kSingleLine = std::to_array<char>({'\xDA', '\xC4', '\xBF', '\xB3', '\xD9', '\xC0'});
static_assert(kDoubleLine.size() == kFrameCharCount && kSingleLine.size() == kFrameCharCount);

struct Frame {
  char topLeft, horizontal, topRight, vertical, bottomRight, bottomLeft;
};

Frame FrameFrom(std::string_view six) {
  return {six[0], six[1], six[2], six[3], six[4], six[5]};
}

bool Has(const std::string& options, char letter) {
  return options.find(letter) != std::string::npos;
}

// The caller's set with "u" (padded with blanks, written back), else the
// single or double line.
Frame ChooseFrame(BoxArgs& box) {
  if (Has(box.options, 'u')) {
    if (box.frameChars.size() < kFrameCharCount) box.frameChars.resize(kFrameCharCount, ' ');
    return FrameFrom(box.frameChars);
  }
  const auto& set = Has(box.options, 'j') ? kSingleLine : kDoubleLine;
  return FrameFrom(std::string_view(set.data(), set.size()));
}

// A box must be at least two rows high and two columns wide.
void CorrectCorners(BoxArgs& box) {
  if (box.bottom <= box.top) box.bottom = box.top + 1;
  if (box.right <= box.left) box.right = box.left + 1;
}

// One border row: its end characters and what lies between them. When the
// two ends meet (a box of one column, only in the animation) the right end
// overwrites the left one, as the bottom line overwrites the top line.
void WriteBorderRow(platform::machine::Console& console, int row, int left, int right, char leftEnd,
                    char middle, char rightEnd) {
  std::string line;
  if (right > left) {
    line += leftEnd;
    line.append(right - left - 1, middle);
  }
  line += rightEnd;
  console.Locate(row, right > left ? left : right);
  console.Write(line);
}

void DrawFrame(platform::machine::Console& console, const Frame& frame, int top, int left,
               int bottom, int right) {
  WriteBorderRow(console, top, left, right, frame.topLeft, frame.horizontal, frame.topRight);
  for (int row = top + 1; row <= bottom - 1; ++row)
    WriteBorderRow(console, row, left, right, frame.vertical, ' ', frame.vertical);
  WriteBorderRow(console, bottom, left, right, frame.bottomLeft, frame.horizontal,
                 frame.bottomRight);
}

// Nearest whole number, halves to the even one.
int Nearest(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction > 0.5) return static_cast<int>(below) + 1;
  if (fraction < 0.5) return static_cast<int>(below);
  const int lower = static_cast<int>(below);
  return lower % 2 == 0 ? lower : lower + 1;
}

// One clock tick per animation step, whatever the machine's speed.
void WaitForNextTick(platform::machine::Console& console) {
  const std::uint32_t before = console.Timer();
  while (console.Timer() == before) {
  }
}

// Boxes centred on the final one, widening by 5 columns (wide boxes) or
// 2 rows (tall boxes) a tick, keeping the proportions up to rounding.
void GrowBox(platform::machine::Console& console, const Frame& frame, int top, int left, int bottom,
             int right) {
  const double w = right - left;
  const double h = bottom - top;
  const double ratio = w / h;
  const double centreRow = (top + bottom) / 2.0;
  const double centreColumn = (left + right) / 2.0;
  if (w >= h) {
    for (int c = Nearest(centreColumn) - 2; c >= left; c -= 5) {
      const double halfHeight = (centreColumn - c) / ratio;
      DrawFrame(console, frame, Nearest(centreRow - halfHeight), c, Nearest(centreRow + halfHeight),
                right - (c - left));
      WaitForNextTick(console);
    }
  } else {
    for (int r = Nearest(centreRow) - 2; r >= top; r -= 2) {
      const double halfWidth = (centreRow - r) * ratio;
      DrawFrame(console, frame, r, Nearest(centreColumn - halfWidth), bottom - (r - top),
                Nearest(centreColumn + halfWidth));
      WaitForNextTick(console);
    }
  }
  DrawFrame(console, frame, top, left, bottom, right);
}

using platform::machine::kScreenColumns;
using platform::machine::kScreenRows;

// Console writes past column 80 wrap onto the next row (and scroll the page
// from row 25), so a box or shadow that leaves the screen ends the program
// before anything is drawn.
void RequireOnScreen(const platform::machine::Pc& pc, const char* routine, int top, int left,
                     int bottom, int right) {
  if (top >= 1 && left >= 1 && bottom <= kScreenRows && right <= kScreenColumns) return;
  pc.Fatal(routine, "rows " + std::to_string(top) + ".." + std::to_string(bottom) + ", columns " +
                        std::to_string(left) + ".." + std::to_string(right) +
                        " leave the 80x25 screen");
}

// The shadow's cells: two columns right of the box and one row below it.
void RequireShadowOnScreen(const platform::machine::Pc& pc, const char* routine,
                           const BoxArgs& box) {
  RequireOnScreen(pc, routine, box.top + 1, box.left + 2, box.bottom + 1, box.right + 2);
}

// Black blanks two columns right of and one row below the box; the colour
// goes back to the box's own afterwards.
void SolidShadow(platform::machine::Console& console, const BoxArgs& box) {
  console.SetColour(0, 0);
  for (int row = box.top + 1; row <= box.bottom; ++row) {
    console.Locate(row, box.right + 1);
    console.Write("  ");
  }
  console.Locate(box.bottom + 1, box.left + 2);
  console.Write(std::string(box.right - box.left + 1, ' '));
  console.SetColour(box.fg, box.bg);
}

// The same cells turned light grey on black, their characters kept.
void SeeThroughShadow(platform::machine::Pc& pc, const BoxArgs& box) {
  SetAttrRect(pc, box.top + 1, box.right + 1, box.bottom, box.right + 2, 7, 0);
  SetAttrRect(pc, box.bottom + 1, box.left + 2, box.bottom + 1, box.right + 2, 7, 0);
}

}  // namespace

void DrawBox(platform::machine::Pc& pc, BoxArgs& box) {
  platform::machine::Console& console = pc.GetConsole();
  box.options = platform::text::LowerAscii(box.options);
  CorrectCorners(box);
  if (!Has(box.options, 'n'))
    RequireOnScreen(pc, "DrawBox", box.top, box.left, box.bottom, box.right);
  if (Has(box.options, 's')) RequireShadowOnScreen(pc, "DrawBox", box);
  if (!Has(box.options, 'n')) {
    const Frame frame = ChooseFrame(box);
    console.SetColour(box.fg, box.bg);
    if (Has(box.options, 'e'))
      GrowBox(console, frame, box.top, box.left, box.bottom, box.right);
    else
      DrawFrame(console, frame, box.top, box.left, box.bottom, box.right);
  }
  if (Has(box.options, 's')) {
    if (Has(box.options, 'f'))
      SeeThroughShadow(pc, box);
    else
      SolidShadow(console, box);
  }
}

void FrameOutline(platform::machine::Pc& pc, BoxArgs& box) {
  platform::machine::Console& console = pc.GetConsole();
  box.options = platform::text::LowerAscii(box.options);
  const Frame frame = ChooseFrame(box);
  CorrectCorners(box);
  RequireOnScreen(pc, "FrameOutline", box.top, box.left, box.bottom, box.right);
  if (Has(box.options, 's')) RequireShadowOnScreen(pc, "FrameOutline", box);
  console.SetColour(box.fg, box.bg);
  WriteBorderRow(console, box.top, box.left, box.right, frame.topLeft, frame.horizontal,
                 frame.topRight);
  for (int row = box.top + 1; row <= box.bottom - 1; ++row) {
    console.Locate(row, box.left);
    console.Write(std::string_view(&frame.vertical, 1));
    console.Locate(row, box.right);
    console.Write(std::string_view(&frame.vertical, 1));
  }
  WriteBorderRow(console, box.bottom, box.left, box.right, frame.bottomLeft, frame.horizontal,
                 frame.bottomRight);
  if (Has(box.options, 's')) SolidShadow(console, box);
}

void SetAttrRect(platform::machine::Pc& pc, int top, int left, int bottom, int right, int fg,
                 int bg) {
  const int width = right - left + 1;
  if (width < 1) return;
  const std::string run(width, static_cast<char>(bg * 16 + fg));
  const std::uint16_t segment = VideoSegment(pc);
  for (int row = top; row <= bottom; ++row)
    CopyStridedIn(pc, width, run, 1, segment,
                  static_cast<std::uint16_t>(CellOffset(pc, row, left) + 1), 2);
}

}  // namespace textui
