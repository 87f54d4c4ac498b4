// One run of the program on a display, as every entry point (the command,
// the web page) makes it: the emulated PC built on the display, the program
// run on its argument text, and every road ending here: an orderly end with
// its status, a fatal error with a one-line report and status 1, the user's
// own way out (the window closed, Esc on the too-small notice) with status
// 0, a termination (a signal, the page hidden) with status 1. The display
// always gives the user's screen back first.
#pragma once

#include <functional>
#include <string>

#include "platform/display/Display.h"
#include "platform/dos/DosFileSystem.h"
#include "platform/machine/Pc.h"

namespace app {

// The DOS argument text (CP852) of the run, made once the PC's drives are
// there to name their files.
using ArgumentText = std::function<std::string(const platform::dos::DosFileSystem& files)>;

// Runs the program to its end; gives its exit status.
int RunOnDisplay(platform::display::Display& display, const platform::machine::PcSettings& settings,
                 const ArgumentText& argumentText);

// "znakopis: " and the message (CP852) as one line of UTF-8 on standard error.
void ReportFailure(const std::string& cp852Message);

}  // namespace app
