// The program's start: the command line and its three roads (usage, install
// only, editor) and the common exit.
#pragma once

#include <string>

#include "platform/machine/Pc.h"

namespace app {

// The command line as the program treats it: leading blanks dropped, a..z
// upper-cased, reading stopped at the first CR or NUL, trailing blanks dropped.
std::string BuildCommandLine(const std::string& raw);

// Runs the program on the given argument text (CP852 bytes); returns the exit
// status of an orderly end.
int RunProgram(platform::machine::Pc& pc, const std::string& argumentText);

}  // namespace app
