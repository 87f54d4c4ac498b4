// PNG encoding of grey-scale pictures (libpng).
#pragma once

#include <string>

#include "convert/GlyphSheet.h"

namespace convert {

// The PNG file of `image`, 8-bit grey; FormatError when libpng fails.
std::string EncodePng(const GrayImage& image);

}  // namespace convert
