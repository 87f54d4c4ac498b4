// A picture of palette indexes, one byte per pixel, row by row.
//
// The graphics encoders work on such pictures: the emulated screen is drawn
// once at its own size (720x400, colour numbers 0..15), and every piece sent
// to the terminal is cut out of it, enlarged by a whole factor and placed in
// the terminal's pixel area (see Sample).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace platform::display::graphics {

// The colours of indexes 0..15 as 0xAARRGGBB (alpha ignored).
using Palette = std::array<std::uint32_t, 16>;

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height indexes

  IndexedPicture() = default;
  IndexedPicture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const IndexedPicture&) const = default;
};

// A rectangle of pixels; x and y may be anywhere, width and height >= 0.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// Where the source picture lies in the terminal's pixel area: its top left
// corner and the whole factor it is enlarged by.
struct Placement {
  int x = 0;
  int y = 0;
  int scale = 1;
  bool operator==(const Placement&) const = default;
};

// The part `area` of the terminal's pixel area with the source picture laid
// in it at `placement`; pixels outside the picture are index 0 (black).
IndexedPicture Sample(const IndexedPicture& source, Placement placement, PixelRect area);

}  // namespace platform::display::graphics
