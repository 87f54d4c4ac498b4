/*
 * Words the warnings about glyphs that a conversion drops or leaves blank. The free
 * LeftOutByReader only builds phrases, so Describe can put them in a listing while GlyphReports
 * sends the same phrases to the error stream, where Line sets the quoted input name in front.
 * Convert reports in the order of its work: what the reader dropped, what the code page lacks,
 * what the output cannot hold. Nothing here changes the font or stops the conversion.
 */
#include "convert/GlyphReports.h"

#include <algorithm>
#include <ostream>

#include "codepages/CodePages.h"
#include "codepages/Utf8.h"
#include "fontformats/CharacterIndex.h"
#include "quoting/ShellQuoting.h"

namespace convert {

namespace {

std::string ByteName(int byte) {
  const char* digits = "0123456789ABCDEF";
  // The high four bits pick the first digit, the low four the second: 127 splits into 7 and 15, so
  // 7Fh. The byte must be 0 to 255 to stay within the digits.
  return {digits[byte >> 4], digits[byte & 15], 'h'};
}

// Ascending bytes as runs: "01h-03h, 05h, 7Fh".
std::string ByteRanges(const std::vector<int>& bytes) {
  std::string text;
  for (std::size_t first = 0; first < bytes.size();) {
    // Moves on while the next byte is exactly one higher. For 1, 2, 3, 5 it stops at index 2,
    // giving 01h-03h, and the next run starts at index 3; bytes out of order or repeated would
    // split a run.
    std::size_t last = first;
    while (last + 1 < bytes.size() && bytes[last + 1] == bytes[last] + 1) ++last;
    if (!text.empty()) text += ", ";
    text += ByteName(bytes[first]);
    if (last > first) text += "-" + ByteName(bytes[last]);
    first = last + 1;
  }
  return text;
}

}  // namespace

std::vector<std::string> LeftOutByReader(const fontformats::GlyphsLeftOut& leftOut,
                                         const fontformats::Font& font) {
  std::vector<std::string> phrases;
  if (leftOut.wide > 0) {
    phrases.push_back(Counted(leftOut.wide, "glyph") +
                      " 16 pixels wide left out; only glyphs 8 pixels wide are read");
  }
  if (leftOut.pastByteCodes > 0) {
    phrases.push_back(Counted(leftOut.pastByteCodes, "glyph") + " coded past 255 left out; a " +
                      (font.codePage ? "font of code page " + std::to_string(*font.codePage)
                                     : std::string("font in byte order")) +
                      " has codes 0 to 255");
  }
  if (leftOut.repeatedCodes > 0) {
    // The plural "s" completes the word "code": 1 gives "whose code an earlier glyph already has",
    // 2 gives "whose codes earlier glyphs already have".
    phrases.push_back(Counted(leftOut.repeatedCodes, "glyph") + " left out whose code" +
                      (leftOut.repeatedCodes == 1 ? " an earlier glyph" : "s earlier glyphs") +
                      " already " + (leftOut.repeatedCodes == 1 ? "has" : "have"));
  }
  return phrases;
}

std::string Counted(std::size_t count, const std::string& noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

GlyphReports::GlyphReports(std::ostream& err, const std::string& input)
    : err_(err), input_(quoting::ShellEscaped(input)) {}

void GlyphReports::Line(const std::string& text) {
  err_ << input_ << ": " << text << "\n";
}

void GlyphReports::MissingBytes(const std::vector<int>& missing, int codePage, bool verbose) {
  if (missing.empty()) return;
  const std::string codePageName = "code page " + std::to_string(codePage);
  // The table is used directly, so codePage must be one that FindCodePage knows.
  const codepages::CodePageTable& table = *codepages::FindCodePage(codePage);
  if (verbose) {
    for (int byte : missing) {
      Line("no glyph for " + ByteName(byte) + " (" +
           codepages::CodePointName(table[static_cast<std::size_t>(byte)]) + ") of " +
           codePageName + ", left blank");
    }
  }
  Line("no glyph for " + Counted(missing.size(), "byte") + " of " + codePageName +
       ", left blank: " + ByteRanges(missing));
}

void GlyphReports::LeftOutByReader(const fontformats::GlyphsLeftOut& leftOut,
                                   const fontformats::Font& font) {
  // The qualifier is needed: inside the class a plain LeftOutByReader finds this member, which
  // hides the free function.
  for (const std::string& phrase : convert::LeftOutByReader(leftOut, font)) Line(phrase);
}

void GlyphReports::LeftOutByOutput(const fontformats::Font& font,
                                   const fontformats::FontFormat& format) {
  const int glyphs = font.GlyphCount();
  if (format.held == fontformats::GlyphsHeld::kFirst256 && glyphs > 256) {
    Line("glyphs 256 to " + std::to_string(glyphs - 1) + " (" + std::to_string(glyphs - 256) +
         ") left out; a " + std::string(format.name) + " holds 256");
  }
  if (format.held == fontformats::GlyphsHeld::kNamed) {
    // The glyphs such a writer names: each character's first.
    std::vector<bool> named(static_cast<std::size_t>(glyphs), false);
    // Several characters can lead to one glyph, so glyphs are flagged rather than counted. With A
    // on glyph 0 and B on glyph 2 of three, glyph 1 stays false and is the one reported.
    for (auto [c, glyph] : fontformats::CharacterGlyphs(font))
      named[static_cast<std::size_t>(glyph)] = true;
    const auto unnamed = std::count(named.begin(), named.end(), false);
    if (unnamed > 0) {
      Line(std::to_string(unnamed) + " glyphs without a character of their own left out; a " +
           std::string(format.name) + " names each glyph by one");
    }
  }
}

}  // namespace convert
