/*
 * Builds the escape strings of the kitty graphics protocol and returns them without writing
 * anything itself. A picture goes from palette indexes to RGB bytes, then through CompressImage
 * and Base64 into Chunked, which cuts the text into commands; the backdrop skips compression, and
 * the delete and query commands are joined directly. No state is kept, so the caller chooses image
 * ids and cursor positions.
 */
#include "platform/display/graphics/KittyImages.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display/graphics/Base64.h"
#include "platform/machine/Errors.h"

namespace platform::display::graphics {

namespace {

constexpr std::string_view kStart = "\x1b_G";
constexpr std::string_view kEnd = "\x1b\\";

// One command whose payload is split into chunks: the keys go with the
// first, m=1 marks every chunk but the last.
std::string Chunked(const std::string& keys, const std::string& payload) {
  std::string out;
  out.reserve(payload.size() + payload.size() / kKittyChunk * 12 + keys.size() + 16);
  std::size_t at = 0;
  bool first = true;
  // Runs once even for an empty payload, so one command still goes out. A payload of 5000
  // characters gives a chunk of 4096 with the keys and m=1, then one of 904 with m=0 alone.
  do {
    std::size_t length = std::min(kKittyChunk, payload.size() - at);
    bool more = at + length < payload.size();
    out += kStart;
    if (first) {
      out += keys;
      out += ',';
    }
    out += more ? "m=1;" : "m=0;";
    out.append(payload, at, length);
    out += kEnd;
    at += length;
    first = false;
  } while (at < payload.size());
  return out;
}

}  // namespace

std::vector<unsigned char> CompressImage(const std::vector<unsigned char>& raw, int level) {
  // Starts as zlib's worst case; compress2 overwrites it with the length really used, and the
  // resize below trims to that.
  uLongf size = compressBound(raw.size());
  std::vector<unsigned char> out(size);
  if (int result = compress2(out.data(), &size, raw.data(), raw.size(), level); result != Z_OK) {
    throw machine::DisplayFailure(std::string("zlib: cannot compress an image: ") + zError(result));
  }
  out.resize(size);
  return out;
}

std::string KittyShowImage(const IndexedPicture& picture, const Palette& palette, std::uint32_t id,
                           int offsetX, int offsetY) {
  std::vector<unsigned char> rgb(picture.pixels.size() * 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // The mask keeps the index inside the 16 colours whatever the byte holds.
    std::uint32_t colour = palette[picture.pixels[i] & 0x0F];
    rgb[i * 3] = static_cast<unsigned char>(colour >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(colour >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(colour);
  }
  char keys[160];
  std::snprintf(keys, sizeof keys, "a=T,q=2,C=1,f=24,o=z,i=%u,p=1,s=%d,v=%d,X=%d,Y=%d", id,
                picture.width, picture.height, offsetX, offsetY);
  return Chunked(keys, Base64(CompressImage(rgb)));
}

std::string KittyShowBackdrop(std::uint32_t id, int columns, int rows) {
  char keys[160];
  std::snprintf(keys, sizeof keys, "a=T,q=2,C=1,f=24,i=%u,p=1,s=1,v=1,c=%d,r=%d,z=-1", id, columns,
                rows);
  const unsigned char black[3] = {0, 0, 0};
  return Chunked(keys, Base64(black));
}

std::string KittyDeleteAll() {
  return std::string(kStart) + "a=d,d=A,q=2" + std::string(kEnd);
}

std::string KittyQuery() {
  // Leaves out q=2, because here the terminal's answer is wanted.
  return std::string(kStart) + "i=31,s=1,v=1,a=q,t=d,f=24;AAAA" + std::string(kEnd);
}

}  // namespace platform::display::graphics
