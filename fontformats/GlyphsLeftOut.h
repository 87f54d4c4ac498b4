// Glyphs of a file that its reader does not keep, counted by cause, so that
// the converter can say what a conversion loses: nothing is dropped without
// a count.
#pragma once

namespace fontformats {

struct GlyphsLeftOut {
  int wide = 0;           // .hex glyphs 16 pixels wide, which an 8-wide font cannot hold
  int pastByteCodes = 0;  // BDF glyphs coded past 255 in a font of byte positions
  int repeatedCodes = 0;  // BDF and .hex glyphs whose code an earlier glyph has

  bool Any() const { return wide > 0 || pastByteCodes > 0 || repeatedCodes > 0; }
};

}  // namespace fontformats
