#include "platform/display/graphics/IndexedPicture.h"

#include <algorithm>

namespace platform::display::graphics {

namespace {

// Floor division, for pixels left of or above the picture.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

IndexedPicture Sample(const IndexedPicture& source, Placement placement, PixelRect area) {
  IndexedPicture out(area.width, area.height);
  const int scale = placement.scale;
  // Source columns of each output column, or -1 outside the picture; one
  // table for the rectangle keeps the inner loop free of divisions.
  std::vector<int> sourceColumn(area.width);
  for (int x = 0; x < area.width; ++x) {
    int column = FloorDiv(area.x + x - placement.x, scale);
    sourceColumn[x] = column >= 0 && column < source.width ? column : -1;
  }
  for (int y = 0; y < area.height; ++y) {
    int row = FloorDiv(area.y + y - placement.y, scale);
    std::uint8_t* line = out.pixels.data() + static_cast<std::size_t>(y) * area.width;
    if (row < 0 || row >= source.height) continue;  // already black
    const std::uint8_t* from = source.pixels.data() + static_cast<std::size_t>(row) * source.width;
    for (int x = 0; x < area.width; ++x) {
      if (sourceColumn[x] >= 0) line[x] = from[sourceColumn[x]];
    }
  }
  return out;
}

}  // namespace platform::display::graphics
