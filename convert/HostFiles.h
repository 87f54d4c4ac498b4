// Reading an input file whole on the host (OutputFile.h writes the output).
#pragma once

#include <string>

namespace convert {

// The bytes of the regular file at `path`; ConvertError naming it when it
// cannot be read, is no regular file, or is larger than any font file.
std::string ReadInputFile(const std::string& path);

}  // namespace convert
