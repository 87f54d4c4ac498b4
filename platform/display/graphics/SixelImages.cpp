/*
 * Turns an indexed picture into sixel bytes through libsixel: the palette fills a dither object,
 * an output object collects the text through Append, and the encoder joins the two. Failures of
 * the libsixel calls that are checked are thrown, and the Owned holders release what was created.
 */
#include "platform/display/graphics/SixelImages.h"

#include <sixel.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace platform::display::graphics {

namespace {

// libsixel hands back the pointer given to sixel_output_new, here the result string, and may call
// this many times for one image.
int Append(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// Owns one libsixel object.
template <typename T, void (*Release)(T*)>
struct Owned {
  // Null until libsixel fills it through its address, so a failed creation leaves nothing to
  // release.
  T* object = nullptr;
  ~Owned() {
    if (object) Release(object);
  }
};

}  // namespace

std::string EncodeSixel(const IndexedPicture& picture, const Palette& palette) {
  std::array<unsigned char, 16 * 3> registers{};
  for (std::size_t index = 0; index < palette.size(); ++index) {
    // Splits 0xRRGGBB into three bytes: 0xAA5500 becomes 0xAA, 0x55, 0x00.
    registers[index * 3] = static_cast<unsigned char>(palette[index] >> 16);
    registers[index * 3 + 1] = static_cast<unsigned char>(palette[index] >> 8);
    registers[index * 3 + 2] = static_cast<unsigned char>(palette[index]);
  }
  Owned<sixel_dither_t, sixel_dither_unref> dither;
  if (SIXEL_FAILED(sixel_dither_new(&dither.object, 16, nullptr))) {
    throw std::runtime_error("libsixel could not start an image");
  }
  // The picture's own indexes into the 16 registers, as they are: no colour
  // search, no dithering.
  sixel_dither_set_palette(dither.object, registers.data());
  sixel_dither_set_pixelformat(dither.object, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither.object, SIXEL_DIFFUSE_NONE);
  std::string out;
  // Declared after the string it writes to, so it is released first.
  Owned<sixel_output_t, sixel_output_unref> output;
  if (SIXEL_FAILED(sixel_output_new(&output.object, Append, &out, nullptr))) {
    throw std::runtime_error("libsixel could not start an image");
  }
  std::vector<unsigned char> pixels(picture.pixels.begin(), picture.pixels.end());
  // Keeps each index within the 16 registers: 0x1F becomes 0x0F.
  for (unsigned char& pixel : pixels) pixel &= 0x0F;
  if (SIXEL_FAILED(sixel_encode(pixels.data(), picture.width, picture.height, 1, dither.object,
                                output.object))) {
    throw std::runtime_error("libsixel could not encode an image");
  }
  return out;
}

}  // namespace platform::display::graphics
