// The one error the converter ends with: a file and the reason it cannot be
// read, converted or written. The report is one line, "FILE: reason".
#pragma once

#include <stdexcept>
#include <string>

namespace convert {

class ConvertError : public std::runtime_error {
 public:
  ConvertError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + ": " + reason) {}
};

}  // namespace convert
