// Writes the adapter's start-up font, as the window builds it from Debian's
// console fonts (StartupFont.h), into one raw 4096-byte file for the web
// page, which has no console fonts of its own. Run at build time under node
// with the host's files (NODERAWFS).
// Usage: make_startup_font FONTS_FOLDER OUTPUT
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "platform/display/StartupFont.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_startup_font FONTS_FOLDER OUTPUT\n", stderr);
    return 2;
  }
  try {
    std::string glyphs = platform::display::BuildStartupFont(
        platform::display::StartupFontSources{.romFontPath = "", .fontFolders = {argv[1]}});
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(glyphs.data(), static_cast<std::streamsize>(glyphs.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_startup_font: %s\n", error.what());
    return 1;
  }
  return 0;
}
