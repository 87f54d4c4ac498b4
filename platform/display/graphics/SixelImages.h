// Sixel images of indexed pictures, exact to the pixel: no dithering, one
// colour register per palette index.
//
// Each image is a DCS string with P2=1, so that pixels it leaves unset keep
// what the terminal showed there: the last band of six rows covers only the
// picture's own rows, whatever its height. The registers are written in RGB
// percent, the protocol's only precision (0xAA becomes 67 %).
#pragma once

#include <string>

#include "platform/display/graphics/IndexedPicture.h"

namespace platform::display::graphics {

// The image drawn with its top left corner at the cursor's cell.
std::string EncodeSixel(const IndexedPicture& picture, const Palette& palette);

}  // namespace platform::display::graphics
