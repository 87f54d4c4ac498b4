// The font the emulated adapter holds when the program starts: its own "ROM"
// font, in CP852 order.
//
// It is either a raw 4096-byte font named by ZNAKOPIS_ROMFONT, or it is built
// at start from the Linux console fonts that Debian installs: console-setup's
// VGA-style 8x16 fonts give each CP852 code the glyph their Unicode tables list
// for its character, and console-data's default8x16 fills the codes those lack
// (the VGA's symbols for the control range, mostly). Without any of them the
// start fails with a report that names the package to install or the variable
// to set.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform::display {

struct StartupFontSources {
  // A raw 4096-byte font file; when empty the font is built from the console fonts.
  std::string romFontPath;
  // Folders searched for the console fonts, in order.
  std::vector<std::filesystem::path> fontFolders{"/usr/share/consolefonts"};

  // ZNAKOPIS_ROMFONT and the system's font folder.
  static StartupFontSources FromEnvironment();
};

// 256 glyphs of 16 row bytes, glyph n at 16*n (4096 bytes). Codes no font
// has a glyph for stay blank. FatalError when ZNAKOPIS_ROMFONT names no raw
// 4096-byte file (RomFontFile.h, which also tells when `whileWaiting` is
// called), or when no console font is found.
std::string BuildStartupFont(const StartupFontSources& sources,
                             const std::function<void()>& whileWaiting = {});

}  // namespace platform::display
