// A graphics terminal's pixel area, for checking what the encoders send:
// Apply reads cursor positions, kitty graphics commands (base64 and zlib
// decoded here) and sixel images (decoded by libsixel), and paints them where
// a terminal would. Colours are turned back into palette indexes by the
// nearest palette colour, as sixel keeps them only in whole percent.
#pragma once

#include <sixel.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/graphics/IndexedPicture.h"
#include "platform/display/graphics/PictureUpdates.h"

namespace graphics_test {

using platform::display::graphics::IndexedPicture;
using platform::display::graphics::Palette;
using platform::display::graphics::TerminalGeometry;

// Gathers six bits per character and emits a byte as soon as eight are there. Characters outside
// the alphabet, the '=' padding among them, are skipped, and fewer than eight bits left at the end
// are dropped. "TQ==" gives 19 and 16, so bits is 19 * 64 + 16 = 1232; with 12 bits held, 1232 >>
// 4 = 77 is the one byte out, 'M'.
inline std::vector<unsigned char> DecodeBase64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<unsigned char> out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    int v = value(c);
    if (v < 0) continue;
    // Old bits are never masked off: they leave at the top of the unsigned value, and the cast
    // below keeps just the eight wanted.
    bits = bits << 6 | v;
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<unsigned char>(bits >> count));
    }
  }
  return out;
}

// The caller has to know the exact size: a stream that holds more fails in uncompress, one that
// holds less comes back with a smaller length, and both throw.
inline std::vector<unsigned char> Inflate(const std::vector<unsigned char>& data,
                                          std::size_t size) {
  std::vector<unsigned char> out(size);
  // In: the room in out. Afterwards: the bytes really written.
  uLongf length = size;
  if (uncompress(out.data(), &length, data.data(), data.size()) != Z_OK || length != size) {
    throw std::runtime_error("payload does not inflate to its size");
  }
  return out;
}

// Cursor commands set row_ and column_, and the next image is painted from that cell; painting
// leaves the cursor where it was. pixels_ is the screen as it stands, while kept_ holds sixel
// images apart for Repainted. Output that breaks the expected form throws std::runtime_error,
// which fails the test using the canvas.
class GraphicsCanvas {
 public:
  GraphicsCanvas(const TerminalGeometry& terminal, const Palette& palette)
      : terminal_(terminal),
        palette_(palette),
        pixels_(terminal.PixelWidth(), terminal.PixelHeight()) {
    // A colour no picture uses: what the terminal showed before.
    std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), kUntouched);
  }

  // Outside 0 to 15, the indexes Nearest gives, so a painted pixel can't pass for an untouched
  // one.
  static constexpr std::uint8_t kUntouched = 0xEE;

  const IndexedPicture& Pixels() const { return pixels_; }
  // Counts images of both protocols; a kitty command sent in several chunks counts once, and a
  // delete neither counts nor resets it.
  int Images() const { return images_; }
  // Where each sixel image went, in pixels.
  const std::vector<platform::display::graphics::PixelRect>& SixelImages() const {
    return sixelImages_;
  }

  // What xterm paints when its window is exposed: only the sixel images it
  // keeps, the oldest first. It keeps kSixelImagesKept; a new one takes the
  // place of the kept image highest on the screen (the first of several).
  IndexedPicture Repainted() const {
    IndexedPicture out(pixels_.width, pixels_.height);
    std::fill(out.pixels.begin(), out.pixels.end(), kUntouched);
    // Keep puts new images into old places, so the order of kept_ is not the order of age; the ids
    // are.
    std::vector<const KeptImage*> byAge;
    for (const KeptImage& image : kept_) byAge.push_back(&image);
    std::sort(byAge.begin(), byAge.end(),
              [](const KeptImage* a, const KeptImage* b) { return a->id < b->id; });
    for (const KeptImage* image : byAge) {
      const int x0 = image->column * terminal_.cellWidth, y0 = image->row * terminal_.cellHeight;
      for (int y = 0; y < image->pixels.height; ++y) {
        for (int x = 0; x < image->pixels.width; ++x) {
          const int px = x0 + x, py = y0 + y;
          // Clipped here where Paint would throw: after ScrollUp a kept image may lie partly or
          // wholly above the screen, at a negative row.
          if (px < 0 || py < 0 || px >= out.width || py >= out.height) continue;
          out.pixels[static_cast<std::size_t>(py) * out.width + px] =
              image->pixels.pixels[static_cast<std::size_t>(y) * image->pixels.width + x];
        }
      }
    }
    return out;
  }

  // Each call must hold whole sequences. The cursor, and the payload of a kitty command whose last
  // chunk is still to come, carry over to the next call.
  void Apply(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      if (bytes.substr(at, 2) == "\x1b[") {
        std::size_t end = bytes.find_first_of("HS", at);
        std::string body(bytes.substr(at + 2, end - at - 2));
        if (bytes[end] == 'S') {
          ScrollUp(std::atoi(body.c_str()));
        } else {
          // Terminals count from 1, the canvas from 0: "3;5" becomes row 2, column 4. atoi stops
          // at the semicolon, so the whole body serves for the row.
          row_ = std::atoi(body.c_str()) - 1;
          column_ = std::atoi(body.c_str() + body.find(';') + 1) - 1;
        }
        at = end + 1;
      } else if (bytes.substr(at, 3) == "\x1b_G") {
        std::size_t end = bytes.find("\x1b\\", at);
        Kitty(bytes.substr(at + 3, end - at - 3));
        at = end + 2;
      } else if (bytes.substr(at, 2) == "\x1bP") {
        std::size_t end = bytes.find("\x1b\\", at);
        Sixel(bytes.substr(at, end + 2 - at));
        at = end + 2;
      } else {
        throw std::runtime_error("unexpected byte in graphics output");
      }
    }
  }

 private:
  // The smallest sum of squared channel differences wins, the lower index on a tie.
  std::uint8_t Nearest(unsigned r, unsigned g, unsigned b) const {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 16; ++i) {
      int dr = static_cast<int>((palette_[i] >> 16) & 0xFF) - static_cast<int>(r);
      int dg = static_cast<int>((palette_[i] >> 8) & 0xFF) - static_cast<int>(g);
      int db = static_cast<int>(palette_[i] & 0xFF) - static_cast<int>(b);
      int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    // 12 is 3 * 2 * 2: every channel may be off by two. AAh back from sixel as 171 is off by one;
    // a single channel off by four gives 16 and throws.
    if (bestDistance > 12) throw std::runtime_error("a colour that is no palette colour");
    return static_cast<std::uint8_t>(best);
  }

  // The screen scrolled up by whole rows; what comes in below is untouched.
  void ScrollUp(int rows) {
    // Kept images move with the text, so that Repainted and the choice in Keep use their present
    // rows.
    for (KeptImage& image : kept_) image.row -= rows;
    auto& pixels = pixels_.pixels;
    // Whole pixel lines, at most the full screen: one row of cells 13 high on a screen 780 wide
    // cuts 10140 pixels.
    const std::size_t cut = std::min(
        pixels.size(), static_cast<std::size_t>(rows) * terminal_.cellHeight * pixels_.width);
    std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(cut), pixels.end(), pixels.begin());
    std::fill(pixels.end() - static_cast<std::ptrdiff_t>(cut), pixels.end(), kUntouched);
  }

  // Throws instead of clipping, so an encoder that draws past the edge is noticed.
  void Paint(int x0, int y0, int x, int y, std::uint8_t index) {
    int px = x0 + x, py = y0 + y;
    if (px < 0 || py < 0 || px >= pixels_.width || py >= pixels_.height) {
      throw std::runtime_error("image reaches outside the terminal");
    }
    pixels_.pixels[static_cast<std::size_t>(py) * pixels_.width + px] = index;
  }

  // Takes one chunk, without its introducer and terminator. Payloads are joined until a chunk
  // lacks m=1; only then is the command carried out.
  void Kitty(std::string_view command) {
    std::size_t semicolon = command.find(';');
    std::string keys(command.substr(0, semicolon));
    std::map<std::string, std::string> values;
    std::size_t at = 0;
    while (at < keys.size()) {
      std::size_t comma = keys.find(',', at);
      if (comma == std::string::npos) comma = keys.size();
      std::string pair = keys.substr(at, comma - at);
      values[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
      at = comma + 1;
    }
    // Only the first chunk carries the action and the picture's keys; later ones must not
    // overwrite them.
    if (values.contains("a")) pending_ = values;
    payload_ += command.substr(semicolon + 1);
    if (values["m"] == "1") return;
    auto keysOf = pending_;
    std::string data = std::move(payload_);
    // Emptied before any return or throw below, so the next command starts with no leftover
    // payload.
    payload_.clear();
    // Any delete clears the whole canvas, whichever images it names.
    if (keysOf["a"] == "d") {
      std::fill(pixels_.pixels.begin(), pixels_.pixels.end(), kUntouched);
      return;
    }
    // Transmit and display, no replies, cursor left in place, 24-bit RGB. A missing key reads as
    // an empty string and is refused too.
    if (keysOf["a"] != "T" || keysOf["q"] != "2" || keysOf["C"] != "1" || keysOf["f"] != "24") {
      throw std::runtime_error("kitty command with unexpected keys");
    }
    ++images_;
    int width = std::stoi(keysOf["s"]), height = std::stoi(keysOf["v"]);
    std::vector<unsigned char> rgb = DecodeBase64(data);
    if (keysOf["o"] == "z") rgb = Inflate(rgb, static_cast<std::size_t>(width) * height * 3);
    int x0 = column_ * terminal_.cellWidth, y0 = row_ * terminal_.cellHeight;
    // With c and r given, the size comes from cells and only the first pixel's colour is used.
    if (keysOf.contains("c")) {
      // A stretched pixel over whole cells.
      std::uint8_t index = Nearest(rgb[0], rgb[1], rgb[2]);
      int w = std::stoi(keysOf["c"]) * terminal_.cellWidth;
      int h = std::stoi(keysOf["r"]) * terminal_.cellHeight;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Paint(x0, y0, x, y, index);
      return;
    }
    // Both offsets must be present here, as stoi throws on an empty string. They shift the picture
    // within its first cell, so an offset of a full cell or more belongs in the cursor position.
    int offsetX = std::stoi(keysOf["X"]), offsetY = std::stoi(keysOf["Y"]);
    if (offsetX >= terminal_.cellWidth || offsetY >= terminal_.cellHeight) {
      throw std::runtime_error("offset beyond the cell");
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        Paint(x0 + offsetX, y0 + offsetY, x, y, Nearest(p[0], p[1], p[2]));
      }
    }
  }

  void Sixel(std::string_view image) {
    if (image.substr(0, 2) != "\x1bP" || image.find('q') == std::string_view::npos) {
      throw std::runtime_error("no sixel image");
    }
    ++images_;
    // The decoder wants a pointer to non-const bytes.
    std::string copy(image);
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    // With no allocator passed, libsixel allocates both buffers with malloc; hence the std::free
    // calls below.
    if (SIXEL_FAILED(sixel_decode_raw(reinterpret_cast<unsigned char*>(copy.data()),
                                      static_cast<int>(copy.size()), &pixels, &width, &height,
                                      &palette, &colours, nullptr))) {
      throw std::runtime_error("libsixel cannot decode the image");
    }
    int x0 = column_ * terminal_.cellWidth, y0 = row_ * terminal_.cellHeight;
    sixelImages_.push_back({.x = x0, .y = y0, .width = width, .height = height});
    KeptImage kept{.id = nextId_++, .row = row_, .column = column_, .pixels = {width, height}};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // One byte per pixel, an index into the image's own palette of three bytes per colour,
        // which need not follow the order of palette_.
        const unsigned char* c = &palette[pixels[static_cast<std::size_t>(y) * width + x] * 3];
        const std::uint8_t index = Nearest(c[0], c[1], c[2]);
        Paint(x0, y0, x, y, index);
        kept.pixels.pixels[static_cast<std::size_t>(y) * width + x] = index;
      }
    }
    std::free(pixels);
    std::free(palette);
    Keep(std::move(kept));
  }

  // The place is held in cells, so scrolling only has to change row; id grows with each image and
  // gives its age.
  struct KeptImage {
    int id;
    int row;
    int column;
    IndexedPicture pixels;
  };
  void Keep(KeptImage image) {
    if (kept_.size() < platform::display::graphics::kSixelImagesKept) {
      kept_.push_back(std::move(image));
      return;
    }
    // min_element gives the first of equal rows: with rows 4, 1, 1 the second image is replaced,
    // whatever its age.
    auto highest =
        std::min_element(kept_.begin(), kept_.end(),
                         [](const KeptImage& a, const KeptImage& b) { return a.row < b.row; });
    *highest = std::move(image);
  }

  TerminalGeometry terminal_;
  Palette palette_;
  IndexedPicture pixels_;
  int row_ = 0;
  int column_ = 0;
  int images_ = 0;
  std::vector<platform::display::graphics::PixelRect> sixelImages_;
  std::vector<KeptImage> kept_;
  int nextId_ = 0;
  std::map<std::string, std::string> pending_;
  std::string payload_;
};

}  // namespace graphics_test
