// The converter's command line: znakopis-convert INPUT OUTPUT [options], or
// --list INPUT..., --help, --version.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace convert {

enum class HeightFit { kPad, kScale };

struct Options {
  bool help = false;
  bool version = false;
  bool list = false;
  std::vector<std::string> files;  // INPUT OUTPUT, or the inputs of --list
  std::optional<int> codePage;     // --codepage N
  std::optional<int> height;       // --height H
  HeightFit fit = HeightFit::kPad;
  std::optional<int> cpiPage;  // --cpi-page N
  std::optional<int> cpiSize;  // --cpi-size H
  bool psf1 = false;
  bool resident = false;          // --resident: the DOS font program stays resident
  bool verbose = false;           // --verbose: each byte left blank on a line of its own
  std::vector<std::string> text;  // --text lines for a picture sheet
  int zoom = 2;                   // --zoom N, the picture's whole-pixel factor
};

// The options of `args` (the arguments after the program's name); a
// UsageError naming the fault when they make no command.
Options ParseOptions(const std::vector<std::string>& args);

class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& reason) : std::runtime_error(reason) {}
};

// The --help text, lines ending in '\n'.
std::string UsageText();

}  // namespace convert
