// Reading the input and writing the output on the host: whole files, and an
// output that appears complete or not at all.
#pragma once

#include <string>
#include <string_view>

namespace convert {

// The bytes of the regular file at `path`; ConvertError naming it when it
// cannot be read, is no regular file, or is larger than any font file.
std::string ReadInputFile(const std::string& path);

// Puts `bytes` at `path`: they go to a temporary file in the same folder,
// which is then renamed over `path`, so that a failure leaves `path` as it
// was. A symbolic link is followed and its target replaced; an existing
// file keeps its permissions. ConvertError naming `path` on failure, the
// temporary file removed.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace convert
