/*
 * Reads and writes fonts as text, one line per glyph. Reading takes the text line by line, checks
 * the code point and the bitmap, and appends the rows and the Unicode entry together, so that both
 * stay at the same glyph index. Well-formed lines that it cannot keep are counted in leftOut,
 * while a malformed one ends the reading with its line number. Writing goes the other way, from
 * the pairs of character and glyph that CharacterGlyphs returns.
 */
#include "fontformats/UnifontHex.h"

#include <cstdio>
#include <unordered_set>
#include <utility>
#include <vector>

#include "codepages/Utf8.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// False for an empty string, so a line such as "0041:" is refused as having no hex bitmap.
bool AllHex(std::string_view s) {
  for (char c : s) {
    if (HexDigit(c) < 0) return false;
  }
  return !s.empty();
}

[[noreturn]] void BadLine(int line, const std::string& why) {
  throw FormatError("line " + std::to_string(line) + ": " + why);
}

// The next line of the text, without its line end; the text moves past it.
std::string_view NextLine(std::string_view& text) {
  std::size_t end = text.find('\n');
  // Without a newline `end` is npos, and substr then takes all the rest, so a last line lacking
  // its line end is still read.
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The code point before a line's colon: 4 to 6 hex digits, up to U+10FFFF.
char32_t CodePointOf(int lineNumber, std::string_view code) {
  if (code.size() < 4 || code.size() > 6 || !AllHex(code))
    BadLine(lineNumber, "the code point is not 4 to 6 hex digits");
  char32_t c = 0;
  // Six digits give at most FFFFFFh, so nothing overflows before the range check. "00E9" becomes
  // 14 * 16 + 9 = 233.
  for (char digit : code) c = c * 16 + static_cast<char32_t>(HexDigit(digit));
  if (c > 0x10FFFF) BadLine(lineNumber, "code point past U+10FFFF");
  if (c >= 0xD800 && c <= 0xDFFF)
    BadLine(lineNumber, codepages::CodePointName(c) + " is a surrogate, no character");
  return c;
}

}  // namespace

bool LooksLikeUnifontHex(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 4 || colon > 6) return false;
  // The size test ensures 32 characters after the colon: with the colon at 4, at least 37 bytes. A
  // 64-digit bitmap passes too, since only its first half is looked at.
  return AllHex(text.substr(0, colon)) && text.size() > colon + 32 &&
         AllHex(text.substr(colon + 1, 32));
}

HexFont ReadUnifontHex(std::string_view text) {
  HexFont result;
  result.font.height = kHexGlyphHeight;
  std::unordered_set<char32_t> coded;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank lines are skipped, so that error messages give the line's place in the
    // file.
    ++lineNumber;
    std::string_view line = NextLine(text);
    if (line.empty()) continue;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) BadLine(lineNumber, "no colon after the code point");
    char32_t c = CodePointOf(lineNumber, line.substr(0, colon));
    std::string_view bitmap = line.substr(colon + 1);
    if (!AllHex(bitmap)) BadLine(lineNumber, "the bitmap is not hex digits");
    // Comes before the code point is recorded: a wide glyph does not claim its code, and a later
    // 8-wide line for it is still kept.
    if (bitmap.size() == 64) {
      ++result.leftOut.wide;
      continue;
    }
    if (bitmap.size() != 32) BadLine(lineNumber, "a bitmap has 32 hex digits (8x16) or 64 (16x16)");
    if (!coded.insert(c).second) {
      ++result.leftOut.repeatedCodes;
      continue;
    }
    // Two digits make one row, the high half first: "3C" gives 3 * 16 + 12 = 60. The 32 digits
    // thus yield the 16 bytes of one glyph.
    for (std::size_t i = 0; i < 32; i += 2) {
      result.font.bitmaps += static_cast<char>(HexDigit(bitmap[i]) * 16 + HexDigit(bitmap[i + 1]));
    }
    result.font.unicode.push_back({std::u32string(1, c)});
  }
  // Reached by an empty text, by blank lines alone, or when every glyph was wide.
  if (result.font.bitmaps.empty()) throw FormatError("no glyphs 8 pixels wide");
  return result;
}

std::string WriteUnifontHex(const Font& font) {
  if (font.height != kHexGlyphHeight) {
    throw FormatError(".hex glyphs are 16 rows high; this font's are " +
                      std::to_string(font.height) + " (use --height 16)");
  }
  if (!font.HasUnicodeTable())
    throw FormatError("the font has no Unicode table to name its glyphs");
  std::vector<std::pair<char32_t, int>> named = CharacterGlyphs(font);
  // A .hex file names every glyph by a character: without one, nothing
  // could be written, and an empty file is no font.
  if (named.empty()) throw FormatError("no glyph has a character of its own to name it by");
  std::string out;
  for (auto [c, glyph] : named) {
    char line[16];
    // Four digits are the minimum, not a limit: U+00E9 is written "00E9:" and U+1F600 "1F600:".
    std::snprintf(line, sizeof line, "%04X:", static_cast<unsigned>(c));
    out += line;
    for (char row : font.Glyph(glyph)) {
      // Without the cast a row such as 80h would be sign-extended where char is signed, and print
      // as FFFFFF80.
      std::snprintf(line, sizeof line, "%02X", static_cast<unsigned char>(row));
      out += line;
    }
    out += '\n';
  }
  return out;
}

}  // namespace fontformats
