// Helpers of the window display's tests: a world whose Pc runs on a
// WindowDisplay with SDL's dummy video and audio drivers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/display/StartupFont.h"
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

// The start-up font of a Pc: the raw font file at path.
inline platform::machine::PcSettings::StartupFont StartupFontFrom(const std::string& path) {
  return [path](const std::function<void()>& whileWaiting) {
    return platform::display::BuildStartupFont({.romFontPath = path, .fontFolders = {}},
                                               whileWaiting);
  };
}

// A Pc on a WindowDisplay whose start-up font is DistinctFont(), given as a
// raw font file, and already in the font memory.
class WindowWorld {
 public:
  WindowWorld()
      : drives_("C=" + folder.Path().string()),
        pc(display, platform::machine::PcSettings{.drives = drives_.c_str(),
                                                  .hostCwd = folder.Path().string(),
                                                  .startupFont = RomFont(folder)}) {
    pc.LoadStartupFont();
  }

  testing_support::TempFolder folder;

 private:
  static platform::machine::PcSettings::StartupFont RomFont(
      const testing_support::TempFolder& folder) {
    std::string path = (folder.Path() / "rom.fon").string();
    testing_support::WriteHostFile(path, DistinctFont());
    return StartupFontFrom(path);
  }
  std::string drives_;

 public:
  platform::display::window::WindowDisplay display;
  platform::machine::Pc pc;
};

}  // namespace window_test
