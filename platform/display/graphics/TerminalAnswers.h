// What a terminal said about itself, read out of the bytes it sent back to
// the capability queries (see CapabilityProbe.h):
//   kitty graphics   ESC _ G i=31 ; OK ESC \      (an error text: no graphics)
//   device attributes (DA1)  ESC [ ? 62 ; 4 ; 22 c   (attribute 4: sixel)
//   XTWINOPS 14t     ESC [ 4 ; height ; width t  (text area in pixels)
//   XTWINOPS 16t     ESC [ 6 ; height ; width t  (one cell in pixels)
// Bytes that belong to none of them are keys the user typed meanwhile; they
// are handed back in order.
#pragma once

#include <string>
#include <string_view>

namespace platform::display::graphics {

struct TerminalAnswers {
  bool kittyGraphics = false;
  bool deviceAttributes = false;  // DA1 came: every answer before it is in
  bool sixel = false;
  int areaWidth = 0;  // pixels, 0: unknown
  int areaHeight = 0;
  int cellWidth = 0;
  int cellHeight = 0;
  bool operator==(const TerminalAnswers&) const = default;
};

struct ReadAnswers {
  TerminalAnswers answers;
  std::string typed;       // bytes that answered nothing
  std::string incomplete;  // the start of an answer still arriving
};

// Adds what `bytes` (following `earlier.incomplete`) say to `earlier`.
ReadAnswers ReadTerminalAnswers(ReadAnswers earlier, std::string_view bytes);

}  // namespace platform::display::graphics
