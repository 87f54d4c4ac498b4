// The one error the converter ends with: a file and the reason it cannot be
// read, converted or written. The report is one line, "FILE: reason", the
// name quoted as ls shows it (quoting/ShellQuoting.h) so that no control
// character in it reaches the terminal.
#pragma once

#include <stdexcept>
#include <string>

#include "quoting/ShellQuoting.h"

namespace convert {

class ConvertError : public std::runtime_error {
 public:
  ConvertError(const std::string& file, const std::string& reason)
      : std::runtime_error(quoting::ShellEscaped(file) + ": " + reason) {}
};

}  // namespace convert
