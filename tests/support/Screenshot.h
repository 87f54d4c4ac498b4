// Screenshots of X windows: the 24-bit pixels of an XWD file as xwd writes
// them, and a PPM file of them for looking at a failure; and the binary PPM
// files QEMU's screendump writes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace testing_support {

// A window's pixels as 0xRRGGBB, row by row.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  friend bool operator==(const Screenshot&, const Screenshot&) = default;
};

// An XWD file of a 24-bit TrueColor window, 32 bits per pixel.
inline Screenshot ParseXwd(const std::string& data) {
  auto card = [&](std::size_t field) {
    std::size_t at = field * 4;
    if (at + 4 > data.size()) throw std::runtime_error("short XWD header");
    return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at]) << 24 |
                                      static_cast<unsigned char>(data[at + 1]) << 16 |
                                      static_cast<unsigned char>(data[at + 2]) << 8 |
                                      static_cast<unsigned char>(data[at + 3]));
  };
  const std::uint32_t headerSize = card(0);
  const std::uint32_t width = card(4), height = card(5);
  const std::uint32_t byteOrder = card(7);
  const std::uint32_t bitsPerPixel = card(11), bytesPerLine = card(12);
  const std::uint32_t redMask = card(14), greenMask = card(15), blueMask = card(16);
  const std::uint32_t colours = card(19);
  if (bitsPerPixel != 32 || redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF) {
    throw std::runtime_error("XWD not of 32-bit pixels 0xRRGGBB");
  }
  std::size_t at = headerSize + static_cast<std::size_t>(colours) * 12;
  if (at + static_cast<std::size_t>(bytesPerLine) * height > data.size()) {
    throw std::runtime_error("short XWD pixels");
  }
  Screenshot shot{static_cast<int>(width), static_cast<int>(height), {}};
  shot.pixels.resize(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char* line =
        reinterpret_cast<const unsigned char*>(data.data()) + at + y * bytesPerLine;
    for (std::uint32_t x = 0; x < width; ++x) {
      const unsigned char* p = line + x * 4;
      std::uint32_t value =
          byteOrder == 0 ? p[0] | p[1] << 8 | p[2] << 16 : p[3] | p[2] << 8 | p[1] << 16;
      shot.pixels[static_cast<std::size_t>(y) * width + x] = value & 0xFFFFFF;
    }
  }
  return shot;
}

// Writes a screenshot as a binary PPM, for looking at a failure.
inline void WritePpm(const Screenshot& shot, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
  for (std::uint32_t pixel : shot.pixels) {
    out.put(static_cast<char>(pixel >> 16))
        .put(static_cast<char>(pixel >> 8))
        .put(static_cast<char>(pixel));
  }
}

// A binary PPM of 8 bits a channel, as QEMU's screendump writes it.
inline Screenshot ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maximum = 0;
  Screenshot shot;
  in >> magic >> shot.width >> shot.height >> maximum;
  in.get();
  if (!in || magic != "P6" || maximum != 255 || shot.width <= 0 || shot.height <= 0 ||
      shot.width > 16384 || shot.height > 16384)
    throw std::runtime_error("not an 8-bit P6 picture: " + path.string());
  std::string rgb(static_cast<std::size_t>(shot.width) * shot.height * 3, '\0');
  in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
  if (!in) throw std::runtime_error("short picture: " + path.string());
  shot.pixels.resize(rgb.size() / 3);
  for (std::size_t at = 0; at < shot.pixels.size(); ++at) {
    shot.pixels[at] = static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[3 * at]) << 16 |
                                                 static_cast<unsigned char>(rgb[3 * at + 1]) << 8 |
                                                 static_cast<unsigned char>(rgb[3 * at + 2]));
  }
  return shot;
}

}  // namespace testing_support
