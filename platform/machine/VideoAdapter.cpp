// The text-mode video adapter: cells, pages, cursor and font memory, all read
// and written in the Pc's memory.
#include "platform/machine/VideoAdapter.h"

#include <algorithm>
#include <cstring>

namespace platform::machine {

namespace {

// Both masks apply to the start-line byte at kCursorShape + 1: bit 5 hides the cursor and the low
// five bits hold a line number 0..31, so each part can change without the other.
constexpr std::uint8_t kCursorHidden = 0x20;
constexpr std::uint8_t kCursorLineBits = 0x1F;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;

}  // namespace

void VideoAdapter::PowerOn(bool monochrome) {
  // The equipment byte has to be written before the pages are blanked below, because Segment()
  // reads it to decide which video memory the blanks go to.
  memory_.SetByte(bios::kEquipment,
                  monochrome ? bios::kMonochromeEquipment : bios::kColour80Equipment);
  memory_.SetByte(bios::kVideoMode, monochrome ? 7 : 3);
  memory_.SetWord(bios::kColumns, kScreenColumns);
  memory_.SetWord(bios::kPageSize, kPageBytes);
  memory_.SetWord(bios::kPageOffset, 0);
  memory_.SetByte(bios::kCursorShape, 7);      // stop line
  memory_.SetByte(bios::kCursorShape + 1, 6);  // start line
  memory_.SetByte(bios::kVisiblePage, 0);
  memory_.SetByte(bios::kRows, kScreenRows - 1);
  for (int page = 0; page < kPageCount; ++page) {
    // Zero lines over the default rectangle, which is the whole screen, copies nothing and blanks
    // every row of the page.
    ScrollRows(page, CellRect{}, 0, ScrollDirection::kUp, kLightGreyOnBlack);
  }
}

// --- cells -------------------------------------------------------------------

std::uint16_t VideoAdapter::Segment() const {
  std::uint8_t equipment = memory_.Byte(bios::kEquipment);
  // The subtraction leaves bits 4 and 5 of the byte: 7Dh gives 61 - 13 = 48, or 30h. Since the
  // byte is read on each call, a program that changes it moves all later cell accesses.
  return (equipment % 64) - (equipment % 16) == bios::kMonochromeEquipment ? kMonoVideoSegment
                                                                           : kColourVideoSegment;
}

std::uint32_t VideoAdapter::CellAddress(int page, int row, int column) const {
  // A row takes 160 bytes, two per cell, so row 25, column 80 of page 0 is at 24 * 160 + 79 * 2 =
  // 3998. The cast wraps the offset at 64 KB, which keeps a cell inside its segment.
  return Linear(Segment(),
                static_cast<std::uint16_t>(page * kPageBytes + (row - 1) * 160 + (column - 1) * 2));
}

std::uint8_t VideoAdapter::CellCharacter(int page, int row, int column) const {
  return memory_.Byte(CellAddress(page, row, column));
}

std::uint8_t VideoAdapter::CellAttribute(int page, int row, int column) const {
  return memory_.Byte(CellAddress(page, row, column) + 1);
}

void VideoAdapter::SetCell(int page, int row, int column, std::uint8_t character,
                           std::uint8_t attribute) {
  std::uint32_t at = CellAddress(page, row, column);
  memory_.SetByte(at, character);
  memory_.SetByte(at + 1, attribute);
}

// The bytes of the cells left..right of a row, when they lie one after the
// other in memory (the row does not wrap around the end of its segment);
// null otherwise.
std::uint8_t* VideoAdapter::RowBytes(int page, int row, int left, int right) {
  std::uint32_t first = CellAddress(page, row, left);
  std::uint32_t last = CellAddress(page, row, right);
  // Columns 1..80 must span exactly 158 bytes from first to last cell; a row that wraps fails
  // this, and so does left > right.
  if (last < first || last - first != 2u * static_cast<std::uint32_t>(right - left)) return nullptr;
  // last is the address of the right cell's character, so last + 1 is its attribute, the final
  // byte of the row.
  memory_.Data(last + 1);  // the whole row lies in memory
  return memory_.Data(first);
}

void VideoAdapter::CopyRow(int page, int from, int to, int left, int right) {
  std::uint8_t* target = RowBytes(page, to, left, right);
  const std::uint8_t* source = RowBytes(page, from, left, right);
  if (target && source) {
    std::memmove(target, source, 2 * static_cast<std::size_t>(right - left + 1));
    return;
  }
  // When either row wraps, each cell gets its own address, so the copy follows the wrap.
  for (int column = left; column <= right; ++column) {
    SetCell(page, to, column, CellCharacter(page, from, column), CellAttribute(page, from, column));
  }
}

void VideoAdapter::BlankRow(int page, int row, int left, int right, std::uint8_t attribute) {
  if (std::uint8_t* cell = RowBytes(page, row, left, right)) {
    for (int column = left; column <= right; ++column) {
      *cell++ = ' ';
      *cell++ = attribute;
    }
    return;
  }
  for (int column = left; column <= right; ++column) SetCell(page, row, column, ' ', attribute);
}

void VideoAdapter::ScrollRows(int page, CellRect rect, int lines, ScrollDirection direction,
                              std::uint8_t attribute) {
  auto [top, left, bottom, right] = rect;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // With lines equal to the height, neither copy loop below runs and every row is blanked.
  if (lines <= 0 || lines > height) lines = height;
  if (direction == ScrollDirection::kUp) {
    // Going from the top down reads each row before it is overwritten. Rows 5..10 scrolled by 2
    // copy 7..10 to 5..8, then blank 9 and 10.
    for (int row = top; row + lines <= bottom; ++row) CopyRow(page, row + lines, row, left, right);
    for (int row = bottom - lines + 1; row <= bottom; ++row) {
      BlankRow(page, row, left, right, attribute);
    }
  } else {
    // The order is reversed here for the same reason: rows 5..10 scrolled by 2 copy 8 to 10 first
    // and 5 to 7 last, then blank 5 and 6.
    for (int row = bottom; row - lines >= top; --row) CopyRow(page, row - lines, row, left, right);
    for (int row = top; row < top + lines; ++row) BlankRow(page, row, left, right, attribute);
  }
}

// --- pages and cursor --------------------------------------------------------

int VideoAdapter::VisiblePage() const {
  // An offset inside a page counts as that page, and one beyond the last page gives the last.
  return std::clamp(memory_.Word(bios::kPageOffset) / kPageBytes, 0, kPageCount - 1);
}

bool VideoAdapter::ShowPage(int page) {
  int before = memory_.Byte(bios::kVisiblePage);
  memory_.SetByte(bios::kVisiblePage, static_cast<std::uint8_t>(page));
  // VisiblePage() goes by this word while the return value goes by the page byte, so both are
  // written together.
  memory_.SetWord(bios::kPageOffset, static_cast<std::uint16_t>(page * kPageBytes));
  return before != page;
}

int VideoAdapter::CursorRow(int page) const {
  return memory_.Byte(bios::kCursorPositions + 2 * page + 1) + 1;
}

int VideoAdapter::CursorColumn(int page) const {
  return memory_.Byte(bios::kCursorPositions + 2 * page) + 1;
}

void VideoAdapter::SetCursor(int page, int row, int column) {
  // Each page has two bytes, column first and then row, both 0-based: row 5, column 10 is stored
  // as 9, 4.
  memory_.SetByte(bios::kCursorPositions + 2 * page, static_cast<std::uint8_t>(column - 1));
  memory_.SetByte(bios::kCursorPositions + 2 * page + 1, static_cast<std::uint8_t>(row - 1));
}

bool VideoAdapter::CursorVisible() const {
  return (memory_.Byte(bios::kCursorShape + 1) & kCursorHidden) == 0;
}

int VideoAdapter::CursorStartLine() const {
  return memory_.Byte(bios::kCursorShape + 1) & kCursorLineBits;
}

int VideoAdapter::CursorStopLine() const {
  return memory_.Byte(bios::kCursorShape) & kCursorLineBits;
}

void VideoAdapter::SetCursorShape(std::optional<bool> visible, std::optional<int> startLine,
                                  std::optional<int> stopLine) {
  std::uint8_t start = memory_.Byte(bios::kCursorShape + 1);
  if (startLine) start = static_cast<std::uint8_t>((start & kCursorHidden) | *startLine);
  if (visible) {
    start = static_cast<std::uint8_t>(*visible ? start & ~kCursorHidden : start | kCursorHidden);
  }
  memory_.SetByte(bios::kCursorShape + 1, start);
  if (stopLine) memory_.SetByte(bios::kCursorShape, static_cast<std::uint8_t>(*stopLine));
}

// --- font memory -------------------------------------------------------------

void VideoAdapter::LoadGlyphs(int firstCode, int bytesPerGlyph, std::string_view glyphs) {
  FontPlane& font = memory_.Font();
  // bytesPerGlyph must not be zero; LoadUserFont returns early in that case. An incomplete last
  // glyph is dropped: 100 bytes at 16 each make 6 glyphs.
  int count = static_cast<int>(glyphs.size()) / bytesPerGlyph;
  for (int i = 0; i < count && firstCode + i < kFontGlyphs; ++i) {
    auto slot = font.begin() + static_cast<std::ptrdiff_t>(firstCode + i) * kFontSlot;
    // Clearing the slot first keeps rows of a taller earlier glyph from showing below a shorter
    // new one.
    std::fill_n(slot, kFontSlot, 0);
    std::copy_n(glyphs.begin() + static_cast<std::ptrdiff_t>(i) * bytesPerGlyph,
                std::min(bytesPerGlyph, kFontSlot), slot);
  }
  // The count rises even when no glyph fitted, so a change means a load took place, not that the
  // font differs.
  ++fontGeneration_;
}

}  // namespace platform::machine
