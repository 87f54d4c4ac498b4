// What --list prints about an input: its format, its glyphs, the code pages
// it holds or covers, its Unicode table.
#pragma once

#include <string>

#include "convert/InputFont.h"

namespace convert {

// Lines ending in '\n', the first naming `path`.
std::string Describe(const std::string& path, const DecodedInput& input);

}  // namespace convert
