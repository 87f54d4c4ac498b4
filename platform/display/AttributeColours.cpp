#include "platform/display/AttributeColours.h"

namespace platform::display {

std::string SgrForAttribute(std::uint8_t attribute, ColourDepth depth) {
  // Every terminal that takes colours at all has the eight and bold.
  if (depth == ColourDepth::kNone) depth = ColourDepth::kEight;
  CellLook look = LookForAttribute(attribute, depth);
  std::string sgr = "\x1b[0";
  if (look.bold) sgr += ";1";
  if (look.blink) sgr += ";5";
  // 30..37 for the dark foregrounds, 90..97 for the bright ones.
  sgr += ';' + std::to_string(look.foreground < 8 ? 30 + look.foreground : 82 + look.foreground);
  if (look.background != 0) sgr += ';' + std::to_string(40 + look.background);
  sgr += 'm';
  return sgr;
}

}  // namespace platform::display
