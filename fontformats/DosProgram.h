// DOS font programs: the .com file that loads a font of 256 glyphs of 16
// rows into the VGA when DOS runs it, alone or staying resident to load it
// again after every mode set (DosFontLoader.asm, assembled by nasm into the
// image this format embeds). The reader takes back exactly the programs the
// writer makes, of this version: the image's code byte for byte, with a
// font, a name and a code page of its own; any other program is refused.
#pragma once

#include <string>
#include <string_view>

#include "fontformats/Font.h"

namespace fontformats {

// How the program behaves in DOS.
struct DosProgramSettings {
  bool resident = false;  // stays in memory, loading the font after each mode set
  // The name its messages begin with; the file's name without its ending.
  std::string_view name;
};

// What a program holds, read back.
struct DosProgram {
  Font font;  // 256 glyphs of 16 rows, with the code page it was written for
  bool resident = false;
};

// True when the bytes begin as a program of ours does (its jump and
// signature), whatever their version or the rest.
bool LooksLikeDosProgram(std::string_view bytes);

// The font and form of one of our programs; FormatError naming why for any
// other program, one of another version, or one that was changed.
DosProgram ReadDosProgram(std::string_view bytes);

// The program that loads the first 256 glyphs of `font`, which must be 16
// rows high (FormatError otherwise). Its messages begin with the name in
// upper case, 8 characters at most, printable ASCII only ("FONT" when
// nothing is left); a code page without a table of ours is recorded as
// unknown.
std::string WriteDosProgram(const Font& font, const DosProgramSettings& settings);

}  // namespace fontformats
