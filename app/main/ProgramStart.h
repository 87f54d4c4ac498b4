// The road every entry point of the program takes, the command's (main.cpp:
// its words from the command line, once) and the web page's (web/main/:
// the words the page hands it, once for every run): the words' road
// (ProgramWords.h: the version, a misused switch, the usage text, a font),
// then the display the build's table of displays chooses
// (DisplayChoice.h), the emulated PC on it with the platform's settings, and
// the program run to its end (app/ProgramRun.h: every road ends there).
#pragma once

#include <string>
#include <vector>

namespace program_start {

// Runs the program once on the words, as a Linux user types them; gives its
// exit status.
int RunProgramOnWords(std::vector<std::string> words);

}  // namespace program_start
