// Frames and boxes: DrawBox, FrameOutline, SetAttrRect.
//
// BoxArgs carries the eight in-out arguments; the routines write back the
// corrected bottom and right, the lower-cased options and, with "u", the frame
// characters padded to six. Nothing is clipped: a box or shadow that would
// leave the 80x25 screen ends the program with the error report before any
// cell is drawn, so callers keep their boxes on the screen.
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace textui {

struct BoxArgs {
  int top = 1, left = 1, bottom = 2, right = 2;
  int fg = 7, bg = 0;
  std::string options;
  std::string frameChars;
};

// Options: n no frame, u caller's frame, j single line, e grow from the centre
// (one clock tick a step), s shadow, f see-through shadow.
void DrawBox(platform::machine::Pc& pc, BoxArgs& box);
// The border only (options u, j, s).
void FrameOutline(platform::machine::Pc& pc, BoxArgs& box);
// Sets the attribute of every cell of the rectangle, keeping the characters.
void SetAttrRect(platform::machine::Pc& pc, int top, int left, int bottom, int right, int fg,
                 int bg);

}  // namespace textui
