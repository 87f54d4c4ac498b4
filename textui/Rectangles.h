// ScrollRect and FillRect: scrolling (through int 10h AH=06h/07h) and filling
// screen rectangles. Arguments marked in-out are repaired in place.
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace textui {

void ScrollRect(platform::machine::Pc& pc, int& top, int& left, int& bottom, int& right, int& lines,
                int& background);

void FillRect(platform::machine::Pc& pc, int top, int left, int bottom, int right, int foreground,
              int background, std::string& options, std::string& fill);

}  // namespace textui
