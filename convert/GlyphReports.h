// The lines the converter writes on standard error about glyphs that a
// conversion leaves blank or leaves out: one line per cause, naming the
// input as ls shows it and counting what it concerns; the detail of each
// byte only when the user asks for it (--verbose).
//
// A GlyphReports writes to the stream it is given, which must outlive it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "fontformats/Font.h"
#include "fontformats/FontFormats.h"
#include "fontformats/GlyphsLeftOut.h"

namespace convert {

class GlyphReports {
 public:
  GlyphReports(std::ostream& err, const std::string& input);

  // The bytes 01h..FFh of `codePage` for which the font put in its order
  // has no glyph, left blank: their count and their ranges on one line,
  // after a line for each byte that names its character when `verbose`.
  void MissingBytes(const std::vector<int>& missing, int codePage, bool verbose);

  // The glyphs of the input that its reader did not keep (LeftOutByReader
  // below), one line each cause.
  void LeftOutByReader(const fontformats::GlyphsLeftOut& leftOut, const fontformats::Font& font);

  // The glyphs of `font` that an output of `format` cannot hold: past the
  // 256 of a raw file or a sheet, or without a character of their own
  // where each glyph is named by one (a glyph whose characters earlier
  // glyphs show has none).
  void LeftOutByOutput(const fontformats::Font& font, const fontformats::FontFormat& format);

 private:
  void Line(const std::string& text);

  std::ostream& err_;
  std::string input_;  // as ls shows it
};

// What a reader did not keep of the file whose font is `font`, one phrase
// for each cause: "10 glyphs coded past 255 left out; ...".
std::vector<std::string> LeftOutByReader(const fontformats::GlyphsLeftOut& leftOut,
                                         const fontformats::Font& font);

// "1 glyph", "25 glyphs".
std::string Counted(std::size_t count, const std::string& noun);

}  // namespace convert
