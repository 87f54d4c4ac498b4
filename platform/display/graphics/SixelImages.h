// Sixel images of indexed pictures, exact to the pixel: libsixel writes the
// picture's own indexes into one colour register each, with no colour search
// and no dithering. The registers are written in RGB percent, the protocol's
// only precision (0xAA becomes 67 %).
#pragma once

#include <string>

#include "platform/display/graphics/IndexedPicture.h"

namespace platform::display::graphics {

// The image drawn with its top left corner at the cursor's cell.
// machine::DisplayFailure, with libsixel's reason, when libsixel fails.
std::string EncodeSixel(const IndexedPicture& picture, const Palette& palette);

}  // namespace platform::display::graphics
