/*
 * Maps how a run finishes, by return or by an exception caught here, to an exit status, ending the
 * display before any report is written.
 */
#include "app/ProgramRun.h"

#include <cstdio>
#include <exception>

#include "app/StartUp.h"
#include "platform/machine/Errors.h"
#include "platform/text/TextCodec.h"

namespace app {

int RunOnDisplay(platform::display::Display& display, const platform::machine::PcSettings& settings,
                 const ArgumentText& argumentText) {
  try {
    platform::machine::Pc pc(display, settings);
    int status = 0;
    // Caught inside, while pc still exists, ProgramExit joins the normal path below; the outer
    // handlers run only after pc is destroyed.
    try {
      status = RunProgram(pc, argumentText(pc.FileSystem()));
    } catch (const platform::machine::ProgramExit& exit) {
      status = exit.status;
    }
    display.End();
    return status;
  } catch (const platform::machine::FatalError& error) {
    display.End();
    ReportFailure(error.what());
  } catch (const platform::machine::Terminated& ended) {
    display.End();
    // Closing the window and Esc on the too-small notice are the user's own
    // way out; a signal is not.
    if (ended.signal == 0) return 0;
  } catch (const std::exception& error) {
    display.End();
    ReportFailure(error.what());
  }
  // Reached after a reported error or a Terminated with a nonzero signal.
  return 1;
}

void ReportFailure(const std::string& cp852Message) {
  std::string line = "znakopis: " + platform::text::Cp852ToUtf8(cp852Message) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace app
