#include "platform/display/graphics/SixelImages.h"

#include <array>
#include <cstdio>
#include <vector>

namespace platform::display::graphics {

namespace {

constexpr int kBandRows = 6;
// Runs shorter than this cost less written out than as "!count".
constexpr int kShortestRepeat = 4;

int Percent(std::uint32_t channel) {
  return static_cast<int>((channel * 100 + 127) / 255);
}

void AppendRun(std::string& out, char sixel, int count) {
  if (count >= kShortestRepeat) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string EncodeSixel(const IndexedPicture& picture, const Palette& palette) {
  std::string out = "\x1bP0;1;0q";
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "\"1;1;%d;%d", picture.width, picture.height);
  out += buffer;
  for (int index = 0; index < 16; ++index) {
    std::uint32_t c = palette[index];
    std::snprintf(buffer, sizeof buffer, "#%d;2;%d;%d;%d", index, Percent((c >> 16) & 0xFF),
                  Percent((c >> 8) & 0xFF), Percent(c & 0xFF));
    out += buffer;
  }
  const int width = picture.width;
  // The six-bit column patterns of every colour in the current band.
  std::vector<std::array<std::uint8_t, 16>> bits(static_cast<std::size_t>(width));
  for (int top = 0; top < picture.height; top += kBandRows) {
    std::fill(bits.begin(), bits.end(), std::array<std::uint8_t, 16>{});
    std::uint16_t present = 0;
    int rows = std::min(kBandRows, picture.height - top);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* line = picture.pixels.data() + static_cast<std::size_t>(top + r) * width;
      for (int x = 0; x < width; ++x) {
        int colour = line[x] & 0x0F;
        bits[x][colour] |= static_cast<std::uint8_t>(1 << r);
        present |= static_cast<std::uint16_t>(1 << colour);
      }
    }
    bool firstColour = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!(present & (1 << colour))) continue;
      if (!firstColour) out += '$';  // back to the band's left edge
      firstColour = false;
      out += '#';
      out += std::to_string(colour);
      // The columns after the colour's last pixel need no characters.
      int end = width;
      while (end > 0 && bits[end - 1][colour] == 0) --end;
      int x = 0;
      while (x < end) {
        std::uint8_t pattern = bits[x][colour];
        int run = 1;
        while (x + run < end && bits[x + run][colour] == pattern) ++run;
        AppendRun(out, static_cast<char>('?' + pattern), run);
        x += run;
      }
    }
    if (top + kBandRows < picture.height) out += '-';  // next band
  }
  out += "\x1b\\";
  return out;
}

}  // namespace platform::display::graphics
