/*
 * Encodes a grey picture as a PNG in memory by running libpng's simplified writer twice over the
 * same pixels, throwing if either pass fails.
 */
#include "convert/PngFile.h"

#include <png.h>

#include "fontformats/FormatError.h"

namespace convert {

std::string EncodePng(const GrayImage& image) {
  // Zeroing leaves the opaque pointer null, as libpng requires.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_GRAY;
  // The first call only measures the file, the second writes it.
  png_alloc_size_t size = 0;
  // Stride 0 means rows packed without padding: a 3 by 2 picture needs 6 bytes in pixels.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    throw fontformats::FormatError("PNG encoding failed: " + why);
  }
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
    std::string why = png.message;
    png_image_free(&png);
    throw fontformats::FormatError("PNG encoding failed: " + why);
  }
  // The second call set size to the bytes it wrote.
  out.resize(size);
  return out;
}

}  // namespace convert
