// Direct video access on the emulated text buffer.
//
// The cell writer and the strided copy are ordinary functions here: there is
// nothing to prepare before their first use, so the "fill the routine buffer
// once" step of a native implementation has no counterpart. Every byte goes
// through Pc::PeekByte/PokeByte, i.e. the very memory the console and the
// displays read.
#include "textui/DirectVideo.h"

#include <string>

#include "textui/StridedCopy.h"

namespace textui {
namespace {

// Reads and writes the text screen straight in video memory as pairs of a character byte and an
// attribute byte, without going through the console. VideoSegment and CellOffset turn a row and
// column into an address, looked up afresh from the BIOS data on every call. WriteCells puts text
// there in two colours, while GetScreenBlock saves a rectangle as a string that PutScreenBlock can
// paint back at another position. Both block functions move their rows with the strided copies.
constexpr std::uint16_t kBiosSegment = 0;
constexpr int kRowBytes = 160;
constexpr int kBlockHeader = 2;  // height byte, width byte

// The cast wraps the offset within its 64K segment, so 0xFFFF stepped by 2 gives 1, and a negative
// step walks backwards.
std::uint16_t Step16(std::uint16_t offset, int step) {
  return static_cast<std::uint16_t>(offset + step);
}

// Background goes in the high digit and foreground in the low one: 14 on 3 gives 62 (0x3E). The
// digits stay separate only for foregrounds 0..15.
std::uint8_t AttributeByte(int foreground, int background) {
  return static_cast<std::uint8_t>(background * 16 + foreground);
}

// A block dimension must fit in its header byte.
void CheckDimension(platform::machine::Pc& pc, const char* what, int value) {
  if (value < 0 || value > 255)
    pc.Fatal("GetScreenBlock",
             std::string(what) + " " + std::to_string(value) + " does not fit in one byte");
}

}  // namespace

std::uint16_t VideoSegment(platform::machine::Pc& pc) {
  const int equipment = pc.PeekByte(kBiosSegment, platform::machine::bios::kEquipment);
  // Isolates bits 4 and 5 of the equipment byte: for 0x6D (109), 45 - 13 leaves 32.
  const int initialVideoMode = equipment % 64 - equipment % 16;
  return initialVideoMode == platform::machine::bios::kMonochromeEquipment
             ? platform::machine::kMonoVideoSegment
             : platform::machine::kColourVideoSegment;
}

// Row and column count from 1, so row 2, column 3 lies 160 + 4 = 164 bytes past the start of the
// page.
std::uint16_t CellOffset(platform::machine::Pc& pc, int row, int column) {
  const int pageStart = pc.PeekWord(kBiosSegment, platform::machine::bios::kPageOffset);
  return static_cast<std::uint16_t>(pageStart + (row - 1) * kRowBytes + (column - 1) * 2);
}

// Bytes move one at a time in ascending count, so where the ranges overlap, later reads see bytes
// already written. A count of 0 or less copies nothing.
void CopyStrided(platform::machine::Pc& pc, int count, std::uint16_t sourceSegment,
                 std::uint16_t sourceOffset, int sourceStep, std::uint16_t destinationSegment,
                 std::uint16_t destinationOffset, int destinationStep) {
  for (; count >= 1; --count) {
    pc.PokeByte(destinationSegment, destinationOffset, pc.PeekByte(sourceSegment, sourceOffset));
    sourceOffset = Step16(sourceOffset, sourceStep);
    destinationOffset = Step16(destinationOffset, destinationStep);
  }
}

void CopyStridedIn(platform::machine::Pc& pc, int count, std::string_view source, int sourceStep,
                   std::uint16_t segment, std::uint16_t offset, int step) {
  std::size_t index = 0;
  for (; count >= 1; --count) {
    // at() throws once the index leaves the source; bytes poked before that stay written.
    pc.PokeByte(segment, offset, static_cast<std::uint8_t>(source.at(index)));
    index += sourceStep;
    offset = Step16(offset, step);
  }
}

// The destination must already have its full size, because at() throws rather than growing it.
void CopyStridedOut(platform::machine::Pc& pc, int count, std::uint16_t segment,
                    std::uint16_t offset, int step, std::string& destination, std::size_t start,
                    int destinationStep) {
  std::size_t index = start;
  for (; count >= 1; --count) {
    destination.at(index) = static_cast<char>(pc.PeekByte(segment, offset));
    index += destinationStep;
    offset = Step16(offset, step);
  }
}

void WriteCells(platform::machine::Pc& pc, int row, int column, int foreground, int background,
                int specialForeground, std::string_view text) {
  const std::uint16_t segment = VideoSegment(pc);
  std::uint16_t offset = CellOffset(pc, row, column);
  const std::uint8_t ordinary = AttributeByte(foreground, background);
  const std::uint8_t special = AttributeByte(specialForeground, background);
  for (char c : text) {
    // Unsigned, because a plain char may be signed and would then never equal 255.
    const auto byte = static_cast<std::uint8_t>(c);
    // Codes 0 and 255 have no visible glyph in most fonts; the strip names them.
    std::uint8_t character = byte;
    std::uint8_t attribute = ordinary;
    if (byte == 0 || byte == 255) {
      character = byte == 0 ? 'N' : 'S';
      attribute = special;
    }
    pc.PokeByte(segment, offset, character);
    pc.PokeByte(segment, Step16(offset, 1), attribute);
    // Nothing stops at column 80: longer text runs on into the next row.
    offset = Step16(offset, 2);
  }
}

// Both corners are included. Rows 2..4 and columns 5..14 give 3 x 10 cells, so 2 + 20 * 3 = 62
// bytes, with the second row starting at byte 22.
std::string GetScreenBlock(platform::machine::Pc& pc, int top, int left, int bottom, int right) {
  const int height = bottom - top + 1;
  const int width = right - left + 1;
  CheckDimension(pc, "height", height);
  CheckDimension(pc, "width", width);
  const int rowBytes = 2 * width;
  std::string block(kBlockHeader + rowBytes * height, '\0');
  block[0] = static_cast<char>(height);
  block[1] = static_cast<char>(width);
  const std::uint16_t segment = VideoSegment(pc);
  for (int r = top; r <= bottom; ++r)
    CopyStridedOut(pc, rowBytes, segment, CellOffset(pc, r, left), 1, block,
                   kBlockHeader + (r - top) * rowBytes, 1);
  return block;
}

void PutScreenBlock(platform::machine::Pc& pc, const std::string& block, int row, int column) {
  if (block.size() < kBlockHeader)
    pc.Fatal("PutScreenBlock",
             "a screen block needs at least 2 bytes, got " + std::to_string(block.size()));
  // Going through uint8_t restores sizes above 127, which a signed char would turn negative.
  const int height = static_cast<std::uint8_t>(block[0]);
  const int width = static_cast<std::uint8_t>(block[1]);
  const int rowBytes = 2 * width;
  // A block cut short would make the copy read past its end.
  const std::size_t needed = kBlockHeader + static_cast<std::size_t>(rowBytes) * height;
  if (block.size() < needed)
    pc.Fatal("PutScreenBlock", "a block of " + std::to_string(height) + "x" +
                                   std::to_string(width) + " cells needs " +
                                   std::to_string(needed) + " bytes, got " +
                                   std::to_string(block.size()));
  const std::uint16_t segment = VideoSegment(pc);
  // A view lets each row's substr below refer to the block without copying it.
  const std::string_view bytes(block);
  for (int i = 0; i < height; ++i)
    CopyStridedIn(pc, rowBytes, bytes.substr(kBlockHeader + i * rowBytes), 1, segment,
                  CellOffset(pc, row + i, column), 1);
}

}  // namespace textui
