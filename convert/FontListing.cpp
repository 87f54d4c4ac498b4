/*
 * Builds the text --list prints for one decoded input and returns it as a single string, writing
 * to no stream itself. Describe starts with the format; a code-page file then gets a line for each
 * code page and is done, while a single font goes on to its size, left-out glyphs, code page,
 * Unicode table and coverage. It works on what DecodeInput returned, before ChooseFont applies an
 * option or default, so it shows what the file itself records.
 */
#include "convert/FontListing.h"

#include "codepages/CodePages.h"
#include "convert/GlyphReports.h"
#include "fontformats/CodePageOrder.h"
#include "fontformats/FormatError.h"
#include "quoting/ShellQuoting.h"

namespace convert {

namespace {

std::string Size(int height) {
  return "8x" + std::to_string(height);
}

std::string DescribeCpi(const fontformats::CpiFile& cpi) {
  std::string out = " (" + cpi.layout + " layout), " + std::to_string(cpi.codePages.size()) +
                    " code page" + (cpi.codePages.size() == 1 ? "" : "s") + "\n";
  for (const auto& page : cpi.codePages) {
    out += "  code page " + std::to_string(page.codePage);
    if (!page.device.empty()) out += " " + quoting::ShellEscaped(page.device);
    if (!page.isScreen) {
      out += ": printer\n";
      continue;
    }
    out += ":";
    // The glyph count is printed once for a page whose fonts agree, and beside each size when they
    // differ: 8x16 and 8x8 of 256 glyphs give "8x16 8x8, 256 glyphs each". A page without fonts
    // leaves this true, so the last test also checks for an empty list before reading fonts[0].
    bool sameCount = true;
    for (const auto& font : page.fonts) sameCount &= font.glyphCount == page.fonts[0].glyphCount;
    for (const auto& font : page.fonts) {
      out += " " + std::to_string(font.width) + "x" + std::to_string(font.height);
      if (!sameCount) out += " (" + std::to_string(font.glyphCount) + " glyphs)";
    }
    if (page.fonts.empty()) out += " no fonts";
    if (sameCount && !page.fonts.empty())
      out += ", " + std::to_string(page.fonts[0].glyphCount) + " glyphs each";
    out += "\n";
  }
  return out;
}

std::string DescribeTable(const fontformats::Font& font) {
  if (!font.HasUnicodeTable()) return "  no Unicode table\n";
  // A string of one code point counts as a character, another as a sequence. Entries of {A}, {}
  // and {B, e + accent} give 2 characters and 1 sequence on 2 glyphs.
  int characters = 0, sequences = 0, listed = 0;
  for (const auto& entry : font.unicode) {
    listed += !entry.empty();
    for (const auto& s : entry) (s.size() == 1 ? characters : sequences) += 1;
  }
  return "  Unicode table: " + std::to_string(characters) + " characters" +
         (sequences ? ", " + std::to_string(sequences) + " sequences" : std::string()) + " on " +
         std::to_string(listed) + " glyphs\n";
}

std::string DescribeCoverage(const fontformats::Font& font) {
  std::string out = "  code page coverage:";
  for (const codepages::KnownCodePage& page : codepages::kKnownCodePages) {
    try {
      out += " " + std::to_string(page.number) + " " +
             std::to_string(fontformats::CodePageCoverage(font, page.number)) + "/255";
    } catch (const fontformats::FormatError&) {
      // The figures gathered so far in out are dropped, so the line holds either numbers or this
      // message.
      return "  code page coverage: unknown (no Unicode table, no known code page)\n";
    }
  }
  return out + "\n";
}

}  // namespace

std::string Describe(const std::string& path, const DecodedInput& input) {
  std::string out = quoting::ShellEscaped(path) + ": ";
  out += input.format->name;
  if (input.psfVersion > 0) out += std::to_string(input.psfVersion);
  if (input.gzip) out += ", gzip-compressed";
  if (input.residentProgram) out += ", resident";
  // A code-page file ends here. The code below dereferences input.font, so a reader that sets no
  // cpi must have set font.
  if (input.cpi) return out + DescribeCpi(*input.cpi);
  const fontformats::Font& font = *input.font;
  out += ", " + Counted(static_cast<std::size_t>(font.GlyphCount()), "glyph") + " of " +
         Size(font.height) + "\n";
  for (const std::string& phrase : LeftOutByReader(input.leftOut, font))
    out += "  " + phrase + "\n";
  if (input.unknownCharset) {
    out += "  glyphs in byte order, " +
           (input.unknownCharset->empty()
                ? std::string("no character set named")
                : "character set " + quoting::ShellEscaped(*input.unknownCharset) + " unknown") +
           " (give --codepage)\n";
  } else if (font.codePage) {
    out += "  code page " + std::to_string(*font.codePage) + "\n";
  } else if (CharactersUnknown(font)) {
    out += "  " + UnknownCharactersReason(font) + "\n";
  } else if (!font.HasUnicodeTable()) {
    out += "  glyphs in byte order, code page not recorded (852 unless --codepage)\n";
  }
  if (!CharactersUnknown(font)) out += DescribeTable(font);
  // A font in byte order with no recorded code page gets no coverage line: the default 852 is
  // filled in only later, by ChooseFont.
  if (font.HasUnicodeTable() || font.codePage) out += DescribeCoverage(font);
  return out;
}

}  // namespace convert
