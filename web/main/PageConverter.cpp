// The converter for the page: fonts opened or dropped in any format the
// converter reads become .FON files of drive C: in code page 852's order,
// and Save as writes the font under edit in another format, both exactly as
// znakopis-convert does (its own library, RunConverter). Called by the page
// between two waits of the program, never while the program runs.
#include <emscripten.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/Converter.h"
#include "fontformats/Gzip.h"
#include "web/main/PageText.h"

// Converts the file at `input` into `output` (its format by its name's
// ending). Gives "STATUS\nREPORT" in memory of the page's to free: the exit
// status, and what the converter said on its error stream.
extern "C" EMSCRIPTEN_KEEPALIVE char* znakopis_convert(const char* input, const char* output) {
  std::ostringstream out;
  std::ostringstream err;
  int status = convert::RunConverter({input, output}, out, err);
  return TextForThePage(std::to_string(status) + "\n" + err.str());
}

// The largest file the converter reads: the page refuses a larger one
// before it reads any of it into memory.
extern "C" EMSCRIPTEN_KEEPALIVE double znakopis_largest_font_file() {
  return static_cast<double>(fontformats::kMaxFontFileBytes);
}
