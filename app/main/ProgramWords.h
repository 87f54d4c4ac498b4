// The program's words as a Linux user types them, before they become the
// argument text DOS hands the program.
//
// A lone --help or -h asks for the usage text as /? does, a lone --version
// for the name and version. A first word that is one of the program's
// switches (/i, /I, /?, --help, -h, --version) with the wrong other words
// is a mistake: it gets the usage text on standard error and status 1, rather
// than being taken for a font name (/I.FON in the host's root). Any other
// first word is the font name: where it names an existing host file, it
// becomes the DOS name of that very file (its alias when the host name is no
// 8.3 name), so that what shell completion offers opens what it showed.
#pragma once

#include <string>
#include <vector>

#include "platform/dos/DosFileSystem.h"

namespace program_words {

enum class Road { kDos, kHelp, kVersion, kMisusedSwitch };

Road ChooseRoad(const std::vector<std::string>& words);

// The words joined by blanks, in CP852, the first one turned into the DOS
// name of the host file it names (when it names one).
std::string DosArgumentText(const platform::dos::DosFileSystem& files,
                            const std::vector<std::string>& words);

// The usage text on standard error, as /? writes it on the screen but
// without colours; false when it cannot be written.
bool WriteUsageToStandardError();

}  // namespace program_words
