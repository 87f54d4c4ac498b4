// znakopis-convert: converts screen fonts between the formats of the Linux
// console, DOS, X11 and GNU Unifont and the editor's .FON files.
#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "convert/Converter.h"

int main(int argc, char** argv) {
  // Names are shown as ls shows them in the user's locale.
  std::setlocale(LC_CTYPE, "");
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = convert::RunConverter(args, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "znakopis-convert: standard output: write error\n";
    return 1;
  }
  return status;
}
