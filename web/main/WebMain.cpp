// The web page's entry point: the program run on the road every entry point
// takes (app/main/ProgramStart.h), on the display and the platform the web
// build's table gives (DisplayChoice.h: the page's display, drive C: in the
// browser's storage), again whenever the page asks (a font opened or
// dropped, the page shown again after it was hidden).
//
// Every road ends as on Linux (app/ProgramRun.h): a fatal error's one line
// goes to the console (the browser's standard error) and the page's bar; the
// page hidden or closed ends the run as a termination signal does, the glyph
// under edit stored, with status 1.
#include <sys/stat.h>

#include "app/main/ProgramStart.h"
#include "platform/display/web/BrowserPage.h"

int main() {
  // Emscripten's C library starts with every permission masked (umask 0777),
  // which would make every new file unreadable; a Linux process inherits 022.
  umask(022);
  for (;;) {
    platform::display::web::ProgramEnded(
        program_start::RunProgramOnWords(platform::display::web::NextRunWords()));
  }
}
