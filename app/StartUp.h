// The program's start: the command line and its three roads (usage, install
// only, editor) and the common exit.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/machine/Pc.h"

namespace app {

// The command line as the program treats it: leading blanks dropped, a..z
// upper-cased, reading stopped at the first CR or NUL, trailing blanks dropped.
std::string BuildCommandLine(const std::string& raw);

// The most argument text DOS hands a program; a longer one ends the run
// ("command line: longer than ...") before anything is shown.
inline constexpr std::size_t kDosCommandLineLimit = 127;

// The seven lines of the usage text (CP852), the last one empty.
std::array<std::string, 7> UsageLines();

// Runs the program on the given argument text (CP852 bytes); returns the exit
// status of an orderly end.
int RunProgram(platform::machine::Pc& pc, const std::string& argumentText);

}  // namespace app
