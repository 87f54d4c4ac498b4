/*
 * Parses a code-page information file held in memory into code pages with their screen fonts, and
 * picks one 8-pixel-wide font out of the result. ReadCpi first settles the layout, which decides
 * what offsets are relative to and where glyphs lie, then walks the chain of code-page entries.
 * For each entry it hands the position of the information header to ReadSharedFonts, which reuses
 * fonts already read at that position or calls ReadFonts. In the DRFONT layout the file header has
 * to be read before the entries, because DrFontData supplies the glyph offsets that
 * ReadIndexedGlyphs needs.
 */
#include "fontformats/Cpi.h"

#include <map>

#include "fontformats/ByteReader.h"
#include "fontformats/FormatError.h"

namespace fontformats {

namespace {

constexpr std::size_t kFileHeaderSize = 0x17;   // id byte, 7-byte id, 8 reserved, pointers
constexpr std::size_t kEntryHeaderSize = 0x1C;  // one code page's header
constexpr std::uint16_t kScreenDevice = 1;
// No real file has more; a larger count is damage.
constexpr int kMaxCodePages = 256;
constexpr int kMaxFontsPerCodePage = 16;

enum class Layout { kFont, kFontNt, kDrFont, kEntry };

struct DrFontData {
  std::vector<int> cellSizes;          // bytes per glyph of each font
  std::vector<std::uint32_t> offsets;  // where each font's glyphs start
};

bool IsBareEntry(std::string_view bytes) {
  // console-data's .cp files: one code-page entry header (its offsets
  // meaningless), then the code page's info header and fonts.
  if (bytes.size() < kEntryHeaderSize + 6) return false;
  // The empty names never reach a message: the size check above already covers the eight bytes
  // read here.
  ByteReader in(bytes);
  std::uint16_t size = in.Le16("");
  in.Le32("");
  std::uint16_t device = in.Le16("");
  return (size == 0x1C || size == 0x20) && device == kScreenDevice;
}

std::string Trimmed(std::string_view name) {
  std::string s(name);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// The header of one screen font: its size and glyph count.
CpiScreenFont ReadScreenFontHeader(ByteReader& in) {
  CpiScreenFont font;
  font.height = in.U8("screen font header");
  font.width = in.U8("screen font header");
  in.Le16("screen font header");  // aspect ratio, unused
  font.glyphCount = in.Le16("screen font header");
  if (font.height == 0 || font.height > kMaxGlyphHeight) {
    throw FormatError("font of " + std::to_string(font.height) + " rows; 1 to " +
                      std::to_string(kMaxGlyphHeight) + " are supported");
  }
  // Widths other than 8 are let through so that ReadFonts can step over such a font and still
  // reach the ones after it.
  if (font.width == 0 || font.width > 16) throw FormatError("implausible glyph width");
  return font;
}

void ReadIndexedGlyphs(std::string_view bytes, ByteReader& in, const DrFontData& dr,
                       CpiCodePage& page);

// One code page's fonts, its info header at `at`.
void ReadFonts(std::string_view bytes, std::size_t at, Layout layout, const DrFontData& dr,
               CpiCodePage& page) {
  // A reader of its own, since the header can lie anywhere in the file.
  ByteReader in(bytes);
  in.Seek(at, "code page information");
  std::uint16_t version = in.Le16("code page information");
  int fontCount = in.Le16("code page information");
  in.Le16("code page information");  // the bytes of the fonts that follow
  // A page for another device keeps an empty font list; what follows its header is not
  // interpreted.
  if (!page.isScreen) return;
  if (fontCount > kMaxFontsPerCodePage) throw FormatError("implausible number of fonts");
  bool indexed = layout == Layout::kDrFont || version == 2;
  if (indexed && layout != Layout::kDrFont)
    throw FormatError("a DRFONT code page in another layout");
  // Keeps dr.offsets[i] and dr.cellSizes[i] in range in ReadIndexedGlyphs; ReadFileHeader fills
  // both to the same length.
  if (indexed && fontCount > static_cast<int>(dr.offsets.size()))
    throw FormatError("more fonts than the DRFONT header lists");
  for (int i = 0; i < fontCount; ++i) {
    CpiScreenFont font = ReadScreenFontHeader(in);
    // Rows are padded to whole bytes: 8 pixels take (8 + 7) / 8 = 1 byte, 9 pixels take 2, so a
    // 9x16 glyph is 32 bytes.
    std::size_t glyphBytes = static_cast<std::size_t>(font.height) * ((font.width + 7) / 8);
    if (!indexed) {
      // Taken even when the width is not 8 and the data is dropped, because the next font's header
      // starts right after it.
      std::string_view data = in.Take(glyphBytes * font.glyphCount, "font data");
      if (font.width == 8) font.glyphs = std::make_shared<const std::string>(data);
    }
    page.fonts.push_back(std::move(font));
  }
  // With indexed fonts the headers follow one another without glyph data, so the reader now stands
  // at the index table.
  if (indexed) ReadIndexedGlyphs(bytes, in, dr, page);
}

// DRFONT: one table of 256 glyph numbers, read from `in`, serves all the
// code page's fonts, whose glyphs lie where the file header says.
void ReadIndexedGlyphs(std::string_view bytes, ByteReader& in, const DrFontData& dr,
                       CpiCodePage& page) {
  std::vector<std::uint16_t> index(256);
  for (auto& n : index) n = in.Le16("character index table");
  for (std::size_t i = 0; i < page.fonts.size(); ++i) {
    CpiScreenFont& font = page.fonts[i];
    if (font.glyphCount != 256) throw FormatError("a DRFONT font without 256 glyphs");
    // Such a font stays listed with null glyphs, and its Bitmaps() is empty.
    if (font.width != 8) continue;
    // At 8 pixels wide a row is one byte, so bytes per glyph and rows must be equal.
    if (dr.cellSizes[i] != font.height)
      throw FormatError("glyph size in the DRFONT header does not match the font");
    std::string rows;
    for (std::uint16_t n : index) {
      ByteReader glyphs(bytes);
      // For a 16-row font, glyph number 3 starts 3 * 16 = 48 bytes after the font's offset. The
      // numbers come from the file, so each glyph is sought and bounds-checked separately.
      glyphs.Seek(dr.offsets[i] + static_cast<std::size_t>(n) * font.height, "DRFONT glyph");
      rows += glyphs.Take(static_cast<std::size_t>(font.height), "DRFONT glyph");
    }
    font.glyphs = std::make_shared<const std::string>(std::move(rows));
  }
}

// The fonts read so far, by where their information header is: code pages
// that point at one header share its fonts.
struct FontsRead {
  std::map<std::size_t, std::vector<CpiScreenFont>> byHeader;
  std::size_t glyphBytes = 0;
};

void ReadSharedFonts(std::string_view bytes, std::size_t at, Layout layout, const DrFontData& dr,
                     CpiCodePage& page, FontsRead& read) {
  if (!page.isScreen) {
    ReadFonts(bytes, at, layout, dr, page);
    return;
  }
  // The position alone is a sufficient key because layout and dr are the same for the whole file.
  // Copying the fonts copies shared pointers, not glyph bytes.
  if (auto known = read.byHeader.find(at); known != read.byHeader.end()) {
    page.fonts = known->second;
    return;
  }
  ReadFonts(bytes, at, layout, dr, page);
  for (const CpiScreenFont& font : page.fonts) read.glyphBytes += font.Bitmaps().size();
  // Different headers may claim overlapping bytes, so the sum can exceed the size of the input.
  // Checking after each header stops the growth before the next one is read.
  if (read.glyphBytes > kMaxCpiGlyphBytes) {
    throw FormatError("the fonts take more than " + std::to_string(kMaxCpiGlyphBytes >> 20) +
                      " MiB, more than any code-page file holds");
  }
  read.byHeader.emplace(at, page.fonts);
}

// The first byte is a literal of its own because a hex escape swallows all hex digits after it,
// and the F of FONT is one.
constexpr std::string_view kFontId(
    "\xFF"
    "FONT   ",
    8);
constexpr std::string_view kFontNtId(
    "\xFF"
    "FONT.NT",
    8);
constexpr std::string_view kDrFontId(
    "\x7F"
    "DRFONT ",
    8);

Layout LayoutOf(std::string_view bytes) {
  std::string_view id = bytes.substr(0, 8);
  if (id == kFontId) return Layout::kFont;
  if (id == kFontNtId) return Layout::kFontNt;
  if (id == kDrFontId) return Layout::kDrFont;
  // Tried after the ids, as a bare entry has no id and is judged by two of its fields alone.
  if (IsBareEntry(bytes)) return Layout::kEntry;
  throw FormatError("not a code-page information file");
}

const char* LayoutName(Layout layout) {
  switch (layout) {
    case Layout::kFont:
      return "FONT";
    case Layout::kFontNt:
      return "FONT.NT";
    case Layout::kDrFont:
      return "DRFONT";
    case Layout::kEntry:
      break;
  }
  return "code page entry";
}

// The file header (and DRFONT's font table) up to the number of code pages;
// `in` is left at the first code-page entry.
int ReadFileHeader(ByteReader& in, Layout layout, DrFontData& dr) {
  // The pointer is the last four bytes of the header, at 0x17 - 4 = 0x13; reading it leaves the
  // reader at 0x17, where DRFONT's table begins.
  in.Seek(kFileHeaderSize - 4, "file header");
  std::uint32_t infoAt = in.Le32("file header");
  if (layout == Layout::kDrFont) {
    int fonts = in.U8("DRFONT header");
    if (fonts == 0 || fonts > kMaxFontsPerCodePage) throw FormatError("implausible DRFONT header");
    // All sizes come before all offsets, hence two loops: with 4 fonts, 4 size bytes and then 16
    // offset bytes.
    for (int i = 0; i < fonts; ++i) dr.cellSizes.push_back(in.U8("DRFONT header"));
    for (int i = 0; i < fonts; ++i) dr.offsets.push_back(in.Le32("DRFONT header"));
  }
  in.Seek(infoAt, "font information header");
  int pageCount = in.Le16("font information header");
  if (pageCount == 0 || pageCount > kMaxCodePages)
    throw FormatError("implausible number of code pages " + std::to_string(pageCount));
  return pageCount;
}

}  // namespace

// Makes the same tests as LayoutOf without throwing. The two must accept the same inputs, or a
// file recognised here would be refused by ReadCpi.
bool LooksLikeCpi(std::string_view bytes) {
  std::string_view id = bytes.substr(0, 8);
  return id == kFontId || id == kFontNtId || id == kDrFontId || IsBareEntry(bytes);
}

CpiFile ReadCpi(std::string_view bytes) {
  CpiFile file;
  const Layout layout = LayoutOf(bytes);
  file.layout = LayoutName(layout);
  ByteReader in(bytes);
  DrFontData dr;
  const int pageCount = layout == Layout::kEntry ? 1 : ReadFileHeader(in, layout, dr);

  // Still 0 for a bare entry, which has no file header; otherwise just past the page count.
  std::size_t entryAt = in.Position();
  FontsRead read;
  for (int i = 0; i < pageCount; ++i) {
    in.Seek(entryAt, "code page entry");
    in.Le16("code page entry");  // its own size; files disagree on it
    std::uint32_t next = in.Le32("code page entry");
    CpiCodePage page;
    page.isScreen = in.Le16("code page entry") == kScreenDevice;
    page.device = Trimmed(in.Take(8, "code page entry"));
    page.codePage = in.Le16("code page entry");
    in.Take(6, "code page entry");
    std::uint32_t infoAt = in.Le32("code page entry");
    // A bare entry's own offset is ignored and the fonts are expected right after its header.
    // FONT.NT counts from the entry: one at 25 with an offset of 28 has its information header at
    // 53. The other layouts count from the start of the file.
    std::size_t fontsAt = layout == Layout::kEntry    ? kEntryHeaderSize
                          : layout == Layout::kFontNt ? entryAt + infoAt
                                                      : infoAt;
    ReadSharedFonts(bytes, fontsAt, layout, dr, page, read);
    file.codePages.push_back(std::move(page));
    // The last entry's link is not followed, so its value does not matter.
    if (i + 1 < pageCount) {
      std::size_t nextAt = layout == Layout::kFontNt ? entryAt + next : next;
      // Requiring each entry to lie beyond the one before rules out loops in the chain; a FONT.NT
      // link of 0 fails here too, as it points at its own entry.
      if (nextAt <= entryAt) throw FormatError("code page entries point backwards");
      entryAt = nextAt;
    }
  }
  return file;
}

Font TakeCpiFont(const CpiFile& file, int codePage, int height) {
  std::string held;
  for (const CpiCodePage& page : file.codePages) {
    for (const CpiScreenFont& font : page.fonts) {
      if (page.codePage == codePage && font.height == height && font.width == 8) {
        // The first font that matches decides: if it is too short the call fails, without looking
        // for a later match. One with more than 256 glyphs is returned whole.
        if (font.glyphCount < 256) {
          throw FormatError("the 8x" + std::to_string(height) + " font of code page " +
                            std::to_string(codePage) + " has " + std::to_string(font.glyphCount) +
                            " glyphs, not the 256 of a code page");
        }
        Font result;
        result.height = height;
        // Copied out of the shared string, since a Font owns its bitmaps.
        result.bitmaps = std::string(font.Bitmaps());
        result.codePage = codePage;
        return result;
      }
      // Collects what the error below lists, such as "437 8x16, 437 8x14".
      held += (held.empty() ? "" : ", ") + std::to_string(page.codePage) + " " +
              std::to_string(font.width) + "x" + std::to_string(font.height);
    }
  }
  throw FormatError("no 8x" + std::to_string(height) + " font for code page " +
                    std::to_string(codePage) + " (the file holds " +
                    (held.empty() ? std::string("no screen fonts") : held) + ")");
}

}  // namespace fontformats
