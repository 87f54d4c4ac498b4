// The whole converter: the command line in, the files read and written, the
// reports out. main() only hands it the arguments and the two streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace convert {

// Runs the converter on `args` (those after the program's name). Listings,
// --help and --version go to `out`; glyphs the output lacks, and the one
// line of an error, go to `err`. Returns the exit status: 0, or 1 after an
// error, in which case no output file was written or changed.
int RunConverter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace convert
