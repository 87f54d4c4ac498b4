/*
 * Turns a picture of colour indexes and its palette into a string of sixel data. EncodeSixel loads
 * the palette into a dither object, ties an output object to a local string through Append, and
 * the encoder then pushes its bytes into that string.
 */
#include "platform/display/graphics/SixelImages.h"

#include <sixel.h>

#include <array>
#include <string>
#include <vector>

#include "platform/machine/Errors.h"

namespace platform::display::graphics {

namespace {

int Append(char* data, int size, void* out) {
  static_cast<std::string*>(out)->append(data, static_cast<std::size_t>(size));
  return 0;
}

// Owns one libsixel object.
template <typename T, void (*Release)(T*)>
struct Owned {
  T* object = nullptr;
  // Runs on the exception path too, so a failure halfway releases what was already created.
  ~Owned() {
    if (object) Release(object);
  }
};

// libsixel's failure, what it was doing and its own reason.
[[noreturn]] void Failed(const char* what, SIXELSTATUS status) {
  throw machine::DisplayFailure(std::string("libsixel: ") + what + ": " +
                                sixel_helper_format_error(status));
}

}  // namespace

std::string EncodeSixel(const IndexedPicture& picture, const Palette& palette) {
  std::array<unsigned char, 16 * 3> registers{};
  for (std::size_t index = 0; index < palette.size(); ++index) {
    // An entry is 0xRRGGBB and each cast keeps the low eight bits: 0xAA5500 gives AA, 55, 00.
    registers[index * 3] = static_cast<unsigned char>(palette[index] >> 16);
    registers[index * 3 + 1] = static_cast<unsigned char>(palette[index] >> 8);
    registers[index * 3 + 2] = static_cast<unsigned char>(palette[index]);
  }
  Owned<sixel_dither_t, sixel_dither_unref> dither;
  if (SIXELSTATUS status = sixel_dither_new(&dither.object, 16, nullptr); SIXEL_FAILED(status))
    Failed("cannot start an image", status);
  // The picture's own indexes into the 16 registers, as they are: no colour
  // search, no dithering.
  sixel_dither_set_palette(dither.object, registers.data());
  sixel_dither_set_pixelformat(dither.object, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither.object, SIXEL_DIFFUSE_NONE);
  // Declared before the output object, which holds its address, so that it is destroyed after it.
  std::string out;
  Owned<sixel_output_t, sixel_output_unref> output;
  if (SIXELSTATUS status = sixel_output_new(&output.object, Append, &out, nullptr);
      SIXEL_FAILED(status))
    Failed("cannot start an image", status);
  std::vector<unsigned char> pixels(picture.pixels.begin(), picture.pixels.end());
  // Keeps every index within the 16 registers: 0x1F becomes 0x0F.
  for (unsigned char& pixel : pixels) pixel &= 0x0F;
  // Reads width times height bytes, so the picture must hold at least that many pixels.
  if (SIXELSTATUS status = sixel_encode(pixels.data(), picture.width, picture.height, 1,
                                        dither.object, output.object);
      SIXEL_FAILED(status))
    Failed("cannot encode an image", status);
  return out;
}

}  // namespace platform::display::graphics
