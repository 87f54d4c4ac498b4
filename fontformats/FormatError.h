// The one error the font formats raise: the input is not a well-formed font
// of the format, or a font cannot be written in it. The message is the reason
// alone, in English; the caller adds the file's name.
#pragma once

#include <stdexcept>
#include <string>

namespace fontformats {

class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace fontformats
