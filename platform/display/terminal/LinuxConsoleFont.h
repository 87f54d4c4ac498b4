// Loading the adapter's font into a Linux virtual console.
//
// On a virtual console the kernel draws every character from its own font, so
// installing a font means handing it the 256 glyphs (KDFONTOP, 8x16, each
// glyph's rows padded to 32 bytes) and a Unicode map that sends every
// character of CP852, the VGA symbols of 01h..1Fh and 7Fh included, to its
// code's glyph (PIO_UNIMAPCLR, then PIO_UNIMAP). The display writes cells as
// Unicode, so with this map each cell shows its code's glyph from the
// installed font, and so does every later program's CP852 text (the
// display itself names each glyph by its number, ConsoleCharacterFor).
//
// The payloads are built by the pure functions below; LoadLinuxConsoleFont
// only issues the calls. A console that refuses them for want of permission
// (the user is not logged in on it and not root) keeps its own font, like an
// adapter without the BIOS service. Any other failure (a console in graphics
// mode, a kernel without the service, a font the console cannot take) comes
// back with the call and the kernel's reason: the display cannot show the
// adapter's font then, and says so.
#pragma once

#include <linux/kd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/Cp852.h"

namespace platform::display::terminal {

inline constexpr int kConsoleGlyphs = 256;
inline constexpr int kConsoleGlyphRows = 16;
inline constexpr int kConsoleRowPitch = 32;  // the kernel's fixed glyph height in the payload

using AdapterFont = std::array<std::uint8_t, kConsoleGlyphs * 32>;  // Pc::FontMemory's slots
using ConsoleFontData = std::array<unsigned char, kConsoleGlyphs * kConsoleRowPitch>;

// The KDFONTOP data: glyph n at 32*n, its 16 rows first, then 16 zero rows.
ConsoleFontData ConsoleFontFromAdapter(const AdapterFont& adapterFont);

// The KDFONTOP request that sets an 8x16 font of 256 glyphs from data.
console_font_op FontSetRequest(ConsoleFontData& data);

// The Unicode map: each character of the CP852 table to its byte, every
// character once; where a character appears twice in the table (the section
// sign at 15h and F5h, the blank at 00h and 20h) the printable byte wins.
std::vector<unipair> Cp852UnicodeMap();

// The PIO_UNIMAP request that loads map.
unimapdesc UnicodeMapRequest(std::vector<unipair>& map);

// The character a cell of the given code is written as on a Linux console.
// Before the adapter's font is loaded that is the code's CP852 character (the
// console's own font and map show it). Once it is loaded, every code is
// written in the kernel's direct-to-font range U+F000 + code, which names the
// glyph by its number whatever the map says: so each code shows its own
// glyph, also the codes whose characters the map sends elsewhere (00h's blank
// belongs to 20h, 15h's section sign to F5h) and those a later map changes.
constexpr char32_t ConsoleCharacterFor(std::uint8_t code, bool adapterFontLoaded) {
  constexpr char32_t kDirectToFont = 0xF000;
  if (adapterFontLoaded) return kDirectToFont + code;
  return text::kCp852ToUnicode[code];
}

// True when fd is a Linux virtual console.
bool IsLinuxConsole(int fd);

// The first of standard output, standard error and standard input that is a
// Linux virtual console (a redirected output does not hide the console the
// user sees), or -1.
int LinuxConsoleDescriptor();

// How a load went: both calls took, the console refused them, or one failed
// (failure names the call and the kernel's reason).
struct ConsoleFontLoad {
  enum class Outcome { kLoaded, kRefused, kFailed };
  Outcome outcome = Outcome::kLoaded;
  std::string failure;
};

// Loads the font and the Unicode map into the console on fd.
ConsoleFontLoad LoadLinuxConsoleFont(int fd, const AdapterFont& adapterFont);

}  // namespace platform::display::terminal
