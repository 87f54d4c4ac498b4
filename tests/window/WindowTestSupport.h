// Helpers of the window display's tests: a font whose glyphs all differ, a
// per-pixel reading of what a VGA shows for a cell, and a world whose Pc runs
// on a WindowDisplay with SDL's dummy video and audio drivers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Pc.h"
#include "platform/window/VgaPalette.h"
#include "platform/window/WindowDisplay.h"
#include "tests/support/TestWorld.h"

namespace window_test {

// 256 glyphs of 16 rows, each code with its own pattern, many rows with the
// rightmost pixel set (so the ninth column shows its rule).
inline std::string DistinctFont() {
  std::string font(4096, '\0');
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < 16; ++row) {
      font[code * 16 + row] = static_cast<char>((code * 37 + row * 11 + (code >> 3) * row) ^ row);
    }
  }
  return font;
}

// What a VGA shows at pixel (x, y) of a 9x16 cell holding code with the given
// attribute and glyph rows, in the visible half of the blink.
inline std::uint32_t VgaPixel(const std::uint8_t* glyph, std::uint8_t code, std::uint8_t attribute,
                              int x, int y) {
  bool lit;
  if (x < 8) {
    lit = (glyph[y] >> (7 - x)) & 1;
  } else {
    lit = code >= 0xC0 && code <= 0xDF && (glyph[y] & 1);
  }
  return platform::kVgaPalette[lit ? attribute & 0x0F : (attribute >> 4) & 0x07];
}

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
        pc(display,
           platform::PcSettings{.drives = drives_.c_str(), .hostCwd = folder.Path().string()}) {
    display.Attach(pc);
  }

  testing_support::TempFolder folder;

 private:
  static platform::StartupFontSources Sources(const testing_support::TempFolder& folder) {
    std::string path = (folder.Path() / "rom.fon").string();
    testing_support::WriteHostFile(path, DistinctFont());
    return {.romFontPath = path, .fontFolders = {}};
  }
  std::string drives_;

 public:
  platform::WindowDisplay display;
  platform::Pc pc;
};

}  // namespace window_test
