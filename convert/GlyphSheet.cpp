/*
 * Draws a font as a grey picture: a grid of its glyphs and, below it, lines of sample text.
 * DrawSheet finds the longest line, has MeasureSheet check and compute the size, fills the picture
 * with paper and then lets DrawCell ink the glyphs one cell at a time. Measuring comes first
 * because DrawCell clips nothing and relies on the picture being large enough.
 */
#include "convert/GlyphSheet.h"

#include <algorithm>
#include <string>

#include "fontformats/FormatError.h"

namespace convert {

namespace {

// 16 by 16 cells hold the 256 glyphs; it is also the least width of a sheet.
constexpr int kGridCells = 16;

// Draws `byte`'s glyph with its top left corner at cell (column, row).
void DrawCell(const fontformats::Font& font, int byte, int column, int row, int zoom,
              GrayImage& image) {
  std::string_view glyph = font.Glyph(byte);
  for (int y = 0; y < font.height; ++y) {
    // Converted to unsigned first, so that a row with its leftmost pixel set isn't taken for a
    // negative number.
    auto bits = static_cast<std::uint8_t>(glyph[static_cast<std::size_t>(y)]);
    for (int x = 0; x < kCellWidth; ++x) {
      // A row has 8 bits but the cell 9 columns, so the glyph's number goes along with the row.
      if (!fontformats::CellPixelLit(byte, bits, x)) continue;
      // At zoom 2, x = 4 in column 3 starts at pixel (3 * 9 + 4) * 2 = 62.
      int left = (column * kCellWidth + x) * zoom;
      int top = (row * font.height + y) * zoom;
      for (int dy = 0; dy < zoom; ++dy) {
        std::fill_n(
            image.pixels.begin() + static_cast<std::ptrdiff_t>(top + dy) * image.width + left, zoom,
            kInk);
      }
    }
  }
}

}  // namespace

// A 16-row font without text at zoom 2 measures 16 * 9 * 2 = 288 by 16 * 16 * 2 = 512 pixels.
SheetSize MeasureSheet(int fontHeight, std::size_t columns, std::size_t lines, int zoom) {
  if (fontHeight < 1 || fontHeight > fontformats::kMaxGlyphHeight || zoom < 1)
    throw fontformats::FormatError("no sheet of glyphs " + std::to_string(fontHeight) +
                                   " rows high at a zoom of " + std::to_string(zoom));
  columns = std::max<std::size_t>(columns, kGridCells);
  // Each side is bounded before the two are multiplied; the cells and
  // lines are, before they are turned into pixels, so that no product
  // overflows 64 bits.
  auto pixels = [zoom](std::size_t cells, int cellPixels) {
    // One more than the limit stands for any size that is too large, and the test below refuses
    // it.
    if (cells > kMaxSheetSide) return kMaxSheetSide + 1;
    return std::uint64_t{cells} * static_cast<std::uint64_t>(cellPixels) *
           static_cast<std::uint64_t>(zoom);
  };
  std::uint64_t width = pixels(columns, kCellWidth);
  // Testing `lines` first keeps the sum from wrapping around. Three lines of text make 16 + 1 + 3
  // = 20 rows of cells, and no text leaves out the empty row too.
  std::uint64_t height = lines >= kMaxSheetSide
                             ? kMaxSheetSide + 1
                             : pixels(kGridCells + (lines == 0 ? 0 : 1 + lines), fontHeight);
  if (width > kMaxSheetSide || height > kMaxSheetSide || width * height > kMaxSheetPixels) {
    std::string size = width > kMaxSheetSide || height > kMaxSheetSide
                           ? "more than " + std::to_string(kMaxSheetSide) + " pixels a side"
                           : std::to_string(width) + " by " + std::to_string(height) + " pixels";
    throw fontformats::FormatError("the picture would be " + size + "; a sheet has at most " +
                                   std::to_string(kMaxSheetSide) + " a side and " +
                                   std::to_string(kMaxSheetPixels) +
                                   " in all (use less --text or a smaller --zoom)");
  }
  // Both sides are at most 2^20 here, so they fit an int.
  return {static_cast<int>(width), static_cast<int>(height)};
}

GrayImage DrawSheet(const fontformats::Font& font, const std::vector<std::vector<int>>& text,
                    int zoom) {
  std::size_t columns = 0;
  for (const auto& line : text) columns = std::max(columns, line.size());
  SheetSize size = MeasureSheet(font.height, columns, text.size(), zoom);
  GrayImage image;
  image.width = size.width;
  image.height = size.height;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, kPaper);
  for (int byte = 0; byte < 256; ++byte) {
    DrawCell(font, byte, byte % kGridCells, byte / kGridCells, zoom, image);
  }
  for (std::size_t line = 0; line < text.size(); ++line) {
    for (std::size_t column = 0; column < text[line].size(); ++column) {
      int byte = text[line][column];
      if (byte == kBlankCell) continue;
      // The first line of text lands in row 17, which leaves row 16 empty.
      DrawCell(font, byte, static_cast<int>(column), kGridCells + 1 + static_cast<int>(line), zoom,
               image);
    }
  }
  return image;
}

}  // namespace convert
