#include "convert/GlyphSheet.h"

#include <algorithm>
#include <string>

#include "fontformats/FormatError.h"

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
  std::size_t rows = kGridCells + (text.empty() ? 0 : 1 + text.size());
  // Every factor is below 2^32 (text from a command line, zoom and height
  // small), so the products cannot overflow 64 bits.
  std::uint64_t width = std::uint64_t{columns} * kCellWidth * static_cast<std::uint64_t>(zoom);
  std::uint64_t height = std::uint64_t{rows} * static_cast<std::uint64_t>(font.height) *
                         static_cast<std::uint64_t>(zoom);
  if (width > kMaxSheetSide || height > kMaxSheetSide || width * height > kMaxSheetPixels) {
    throw fontformats::FormatError(
        "the picture would be " + std::to_string(width) + " by " + std::to_string(height) +
        " pixels; a sheet has at most " + std::to_string(kMaxSheetSide) + " a side and " +
        std::to_string(kMaxSheetPixels) + " in all (use less --text or a smaller --zoom)");
  }
  GrayImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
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
