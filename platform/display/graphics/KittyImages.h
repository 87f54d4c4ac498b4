// The kitty graphics protocol: the bytes that show, replace and remove
// images.
//
// Every command suppresses the terminal's answers (q=2), which would arrive as
// typed keys, and leaves the cursor where it was (C=1), so that the caller
// positions each piece itself. Pixels go as 24-bit RGB compressed with zlib
// (o=z), base64-encoded in chunks of 4096 characters, as the protocol asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/graphics/IndexedPicture.h"

namespace platform::display::graphics {

// An image's pixels compressed with zlib at the given level (zlib's own
// default unless a test asks for another); machine::DisplayFailure, with
// zlib's reason, when zlib fails.
std::vector<unsigned char> CompressImage(const std::vector<unsigned char>& raw, int level = -1);

// The longest base64 piece one command may carry.
inline constexpr std::size_t kKittyChunk = 4096;

// Sends `picture` as image `id`, replacing an earlier image of that id with
// its placements, and shows it once at the cursor's cell, moved right and
// down by `offsetX` and `offsetY` pixels inside that cell (each below the
// cell's size), above the text.
std::string KittyShowImage(const IndexedPicture& picture, const Palette& palette, std::uint32_t id,
                           int offsetX, int offsetY);

// Image `id`: one black pixel stretched over `columns` x `rows` cells from the
// cursor's cell, below every other image: the black around the picture.
std::string KittyShowBackdrop(std::uint32_t id, int columns, int rows);

// Removes every image placed on the screen and frees their data.
std::string KittyDeleteAll();

// The capability query: a 1x1 image (id 31) that the terminal only checks
// and answers with "OK" when it speaks the protocol.
std::string KittyQuery();

}  // namespace platform::display::graphics
