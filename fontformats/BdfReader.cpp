#include <charconv>
#include <unordered_set>
#include <vector>

#include "codepages/CodePages.h"
#include "codepages/Utf8.h"
#include "fontformats/Bdf.h"
#include "fontformats/FormatError.h"
#include "quoting/ShellQuoting.h"

namespace fontformats {

namespace {

// Far beyond any bitmap font's cell, and small enough to add.
constexpr int kMaxBoxSide = 1024;

struct Box {
  int width = 0, height = 0, x = 0, y = 0;
};

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}

  // The next line split into words; false at the end of the text.
  bool Next(std::vector<std::string_view>& words) {
    words.clear();
    if (text_.empty()) return false;
    ++number_;
    std::size_t end = text_.find('\n');
    std::string_view line = text_.substr(0, end);
    text_ = end == std::string_view::npos ? std::string_view() : text_.substr(end + 1);
    std::size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
      std::size_t start = at;
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
      if (at > start) words.push_back(line.substr(start, at - start));
    }
    return true;
  }

  [[noreturn]] void Fail(const std::string& why) const { FailAt(number_, why); }
  [[noreturn]] static void FailAt(int line, const std::string& why) {
    throw FormatError("line " + std::to_string(line) + ": " + why);
  }
  int Line() const { return number_; }

  int Int(const std::vector<std::string_view>& words, std::size_t i) const {
    if (i >= words.size()) Fail("a number is missing");
    int value = 0;
    std::string_view w = words[i];
    auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (error != std::errc() || end != w.data() + w.size())
      Fail("not a number: " + quoting::ShellEscapedAlways(w));
    return value;
  }

  // A box's size and offset, each within kMaxBoxSide, so that sums of them
  // cannot overflow.
  Box ReadBox(const std::vector<std::string_view>& words) const {
    Box box{Int(words, 1), Int(words, 2), Int(words, 3), Int(words, 4)};
    if (box.width < 0 || box.height < 0 || box.width > kMaxBoxSide || box.height > kMaxBoxSide ||
        box.x < -kMaxBoxSide || box.x > kMaxBoxSide || box.y < -kMaxBoxSide || box.y > kMaxBoxSide)
      Fail("implausible bounding box");
    return box;
  }

 private:
  std::string_view text_;
  int number_ = 0;
};

std::string Unquoted(const std::vector<std::string_view>& words) {
  if (words.size() < 2) return {};
  std::string value(words[1]);
  for (std::size_t i = 2; i < words.size(); ++i) value += " " + std::string(words[i]);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// The code page an "IBM" registry's encoding names: "CP852", "852".
std::optional<int> IbmCodePage(const std::string& encoding) {
  std::string digits = Upper(encoding);
  if (digits.rfind("CP", 0) == 0) digits = digits.substr(2);
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return std::nullopt;
  return value;
}

struct Glyph {
  int encoding = -1;
  int encodingLine = 0;  // where ENCODING is
  std::string rows;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// What the font's header says, as far as the reader needs it.
struct Properties {
  std::optional<Box> cell;   // FONTBOUNDINGBOX
  std::string registry;      // CHARSET_REGISTRY, upper case
  std::string encodingName;  // CHARSET_ENCODING
};

// FONTBOUNDINGBOX: the cell every glyph lies in.
Box ReadCellBox(const LineReader& in, const std::vector<std::string_view>& words) {
  Box cell = in.ReadBox(words);
  if (cell.width > 8) {
    in.Fail("glyphs " + std::to_string(cell.width) +
            " pixels wide; only fonts 8 pixels wide are supported");
  }
  if (cell.height < 1 || cell.height > kMaxGlyphHeight) {
    in.Fail("glyphs " + std::to_string(cell.height) + " rows high; 1 to " +
            std::to_string(kMaxGlyphHeight) + " are supported");
  }
  return cell;
}

// The rows after BITMAP, placed in the glyph's cell rows by its box.
void ReadBitmap(LineReader& in, const Box& cell, const Box& box, Glyph& glyph) {
  int top = (cell.height + cell.y) - (box.height + box.y);
  int left = box.x - cell.x;
  if (box.height > 0 &&
      (top < 0 || top + box.height > cell.height || left < 0 || left + box.width > 8)) {
    in.Fail("the glyph lies outside the font's bounding box");
  }
  std::vector<std::string_view> words;
  for (int row = 0; row < box.height; ++row) {
    if (!in.Next(words) || words.size() != 1) in.Fail("a bitmap row is missing");
    std::string_view hex = words[0];
    if (hex.size() < 2 * static_cast<std::size_t>((box.width + 7) / 8) || hex.size() % 2 != 0)
      in.Fail("a bitmap row is too short");
    for (char c : hex) {
      if (HexDigit(c) < 0) in.Fail("a bitmap row is not hex");
    }
    // Only the box's own columns count; padding bits are ignored.
    auto bits =
        static_cast<unsigned>(HexDigit(hex[0]) * 16 + HexDigit(hex[1])) & (0xFF00u >> box.width);
    glyph.rows[static_cast<std::size_t>(top) + row] = static_cast<char>(bits >> left);
  }
}

// One glyph, from the line after STARTCHAR to its ENDCHAR.
Glyph ReadGlyph(LineReader& in, const Box& cell) {
  Glyph glyph;
  glyph.rows.assign(static_cast<std::size_t>(cell.height), '\0');
  std::optional<Box> box;
  std::vector<std::string_view> words;
  for (;;) {
    if (!in.Next(words)) in.Fail("the font ends inside a glyph");
    if (words.empty()) continue;
    if (words[0] == "ENCODING") {
      glyph.encoding = in.Int(words, 1);
      glyph.encodingLine = in.Line();
    } else if (words[0] == "BBX") {
      box = in.ReadBox(words);
    } else if (words[0] == "BITMAP") {
      if (!box) in.Fail("BITMAP before the glyph's BBX");
      ReadBitmap(in, cell, *box, glyph);
    } else if (words[0] == "ENDCHAR") {
      return glyph;
    }
  }
}

// A Unicode font: one glyph per character, in the file's order, the first
// for a character that several are coded with; an unencoded glyph
// (ENCODING -1) is kept, showing no character.
Font UnicodeFont(int height, const std::vector<Glyph>& glyphs, GlyphsLeftOut& leftOut) {
  Font font;
  font.height = height;
  std::unordered_set<int> coded;
  for (const Glyph& glyph : glyphs) {
    if (glyph.encoding > 0x10FFFF)
      LineReader::FailAt(glyph.encodingLine, "code point past U+10FFFF");
    if (glyph.encoding >= 0xD800 && glyph.encoding <= 0xDFFF) {
      LineReader::FailAt(glyph.encodingLine,
                         codepages::CodePointName(static_cast<char32_t>(glyph.encoding)) +
                             " is a surrogate, no character");
    }
    if (glyph.encoding >= 0 && !coded.insert(glyph.encoding).second) {
      ++leftOut.repeatedCodes;
      continue;
    }
    font.bitmaps += glyph.rows;
    font.unicode.emplace_back();
    if (glyph.encoding < 0) continue;
    font.unicode.back().emplace_back(1, static_cast<char32_t>(glyph.encoding));
  }
  if (font.bitmaps.empty()) throw FormatError("no glyphs");
  return font;
}

// A font of 256 glyphs at their byte positions, the first glyph of a code
// that several have, and after them the unencoded glyphs (ENCODING -1) in
// the file's order. Codes past 255 have no place.
Font CodePageFont(int height, const std::vector<Glyph>& glyphs, std::optional<int> codePage,
                  GlyphsLeftOut& leftOut) {
  Font font;
  font.height = height;
  font.codePage = codePage;
  font.bitmaps.assign(static_cast<std::size_t>(256) * font.height, '\0');
  std::vector<bool> coded(256, false);
  for (const Glyph& glyph : glyphs) {
    if (glyph.encoding < 0) continue;
    if (glyph.encoding > 255) {
      ++leftOut.pastByteCodes;
      continue;
    }
    if (coded[static_cast<std::size_t>(glyph.encoding)]) {
      ++leftOut.repeatedCodes;
      continue;
    }
    coded[static_cast<std::size_t>(glyph.encoding)] = true;
    font.bitmaps.replace(static_cast<std::size_t>(glyph.encoding) * font.height, font.height,
                         glyph.rows);
  }
  for (const Glyph& glyph : glyphs) {
    if (glyph.encoding < 0) font.bitmaps += glyph.rows;
  }
  return font;
}

// One line of the font outside its glyphs: a property, a whole glyph from
// STARTCHAR on, or ENDFONT, which it answers with true.
bool ReadFontLine(LineReader& in, const std::vector<std::string_view>& words,
                  Properties& properties, std::vector<Glyph>& glyphs) {
  if (words.empty()) return false;
  std::string_view key = words[0];
  if (key == "FONTBOUNDINGBOX") {
    // Every glyph takes the rows of the one cell: a second would leave the
    // glyphs read before it a different height.
    if (properties.cell) in.Fail("a second FONTBOUNDINGBOX");
    properties.cell = ReadCellBox(in, words);
  } else if (key == "CHARSET_REGISTRY") {
    properties.registry = Upper(Unquoted(words));
  } else if (key == "CHARSET_ENCODING") {
    properties.encodingName = Unquoted(words);
  } else if (key == "STARTCHAR") {
    if (!properties.cell) in.Fail("a glyph before the FONTBOUNDINGBOX");
    if (glyphs.size() >= 65536) in.Fail("too many glyphs");
    glyphs.push_back(ReadGlyph(in, *properties.cell));
  }
  return key == "ENDFONT";
}

// The font the glyphs make: in Unicode order when the character set is
// Unicode (or Latin-1, a part of it), else at their byte positions, with
// the code page of an IBM character set the program has a table for.
BdfFont FontOfGlyphs(const Properties& properties, const std::vector<Glyph>& glyphs) {
  const std::string& registry = properties.registry;
  const int height = properties.cell->height;
  BdfFont bdf;
  if (registry == "ISO10646" || (registry == "ISO8859" && properties.encodingName == "1")) {
    bdf.font = UnicodeFont(height, glyphs, bdf.leftOut);
    return bdf;
  }
  std::optional<int> codePage;
  if (registry == "IBM") codePage = IbmCodePage(properties.encodingName);
  if (codePage && codepages::FindCodePage(*codePage)) {
    bdf.font = CodePageFont(height, glyphs, codePage, bdf.leftOut);
    return bdf;
  }
  std::string charset = registry;
  if (!registry.empty() && !properties.encodingName.empty())
    charset += "-" + Upper(properties.encodingName);
  bdf.font = CodePageFont(height, glyphs, std::nullopt, bdf.leftOut);
  bdf.unknownCharset = charset;
  return bdf;
}

}  // namespace

bool LooksLikeBdf(std::string_view text) {
  return text.substr(0, 10) == "STARTFONT ";
}

BdfFont ReadBdf(std::string_view text) {
  LineReader in(text);
  std::vector<std::string_view> words;
  if (!in.Next(words) || words.empty() || words[0] != "STARTFONT") in.Fail("not a BDF font");
  Properties properties;
  std::vector<Glyph> glyphs;
  bool ended = false;
  while (!ended && in.Next(words)) ended = ReadFontLine(in, words, properties, glyphs);
  if (!ended) in.Fail("the font has no ENDFONT");
  if (!properties.cell) in.Fail("the font has no FONTBOUNDINGBOX");
  return FontOfGlyphs(properties, glyphs);
}

}  // namespace fontformats
