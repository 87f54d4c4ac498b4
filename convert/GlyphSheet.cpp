#include "convert/GlyphSheet.h"

#include <algorithm>

namespace convert {

namespace {

constexpr int kGridCells = 16;

// Draws `byte`'s glyph with its top left corner at cell (column, row).
void DrawCell(const fontformats::Font& font, int byte, int column, int row, int zoom,
              GrayImage& image) {
  std::string_view glyph = font.Glyph(byte);
  for (int y = 0; y < font.height; ++y) {
    auto bits = static_cast<std::uint8_t>(glyph[static_cast<std::size_t>(y)]);
    for (int x = 0; x < kCellWidth; ++x) {
      if (!fontformats::CellPixelLit(byte, bits, x)) continue;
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

GrayImage DrawSheet(const fontformats::Font& font, const std::vector<std::vector<int>>& text,
                    int zoom) {
  std::size_t columns = kGridCells;
  for (const auto& line : text) columns = std::max(columns, line.size());
  int rows = kGridCells + (text.empty() ? 0 : 1 + static_cast<int>(text.size()));
  GrayImage image;
  image.width = static_cast<int>(columns) * kCellWidth * zoom;
  image.height = rows * font.height * zoom;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, kPaper);
  for (int byte = 0; byte < 256; ++byte) {
    DrawCell(font, byte, byte % kGridCells, byte / kGridCells, zoom, image);
  }
  for (std::size_t line = 0; line < text.size(); ++line) {
    for (std::size_t column = 0; column < text[line].size(); ++column) {
      int byte = text[line][column];
      if (byte == kBlankCell) continue;
      DrawCell(font, byte, static_cast<int>(column), kGridCells + 1 + static_cast<int>(line), zoom,
               image);
    }
  }
  return image;
}

}  // namespace convert
