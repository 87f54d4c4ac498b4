// Helpers of the window display's tests: a world whose Pc runs on a
// WindowDisplay with SDL's dummy video and audio drivers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/display/window/WindowDisplay.h"
#include "platform/machine/Pc.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VgaPicture.h"

namespace window_test {

using vga_picture::DistinctFont;
using vga_picture::VgaPixel;

inline void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A Pc on a WindowDisplay whose start-up font is DistinctFont(), given as a
// raw font file.
class WindowWorld {
 public:
  WindowWorld()
      : drives_("C=" + folder.Path().string()),
        display(Sources(folder)),
        pc(display, platform::machine::PcSettings{.drives = drives_.c_str(),
                                                  .hostCwd = folder.Path().string()}) {
    display.Attach(pc);
  }

  testing_support::TempFolder folder;

 private:
  static platform::display::StartupFontSources Sources(const testing_support::TempFolder& folder) {
    std::string path = (folder.Path() / "rom.fon").string();
    testing_support::WriteHostFile(path, DistinctFont());
    return {.romFontPath = path, .fontFolders = {}};
  }
  std::string drives_;

 public:
  platform::display::window::WindowDisplay display;
  platform::machine::Pc pc;
};

}  // namespace window_test
