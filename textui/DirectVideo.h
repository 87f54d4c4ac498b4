// Direct video access: cells written and read straight in the emulated text
// video buffer, without the console's cursor or colour.
//
// The video segment comes from the equipment byte (B000h when it shows a
// monochrome adapter, else B800h) and the page start from the word at 0:044E;
// both are read again on every call, so a change of the displayed page is
// followed. Nothing checks ranges: callers keep their cells on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine/Pc.h"

namespace textui {

// Offset of cell (row, column), 1-based, inside the video segment.
std::uint16_t CellOffset(platform::machine::Pc& pc, int row, int column);
std::uint16_t VideoSegment(platform::machine::Pc& pc);

// One cell per byte of text from (row, column) on, continuing on the next row.
// Bytes 0 and 255 are shown as "N" and "S" in background*16+specialForeground.
void WriteCells(platform::machine::Pc& pc, int row, int column, int foreground, int background,
                int specialForeground, std::string_view text);

// Rows top..bottom, columns left..right as a ScreenBlock: height, width, then
// character and attribute bytes row by row.
std::string GetScreenBlock(platform::machine::Pc& pc, int top, int left, int bottom, int right);
void PutScreenBlock(platform::machine::Pc& pc, const std::string& block, int row, int column);

// Copies count bytes, stepping source and destination offsets (16-bit, wrapping in their segments).
void CopyStrided(platform::machine::Pc& pc, int count, std::uint16_t sourceSegment,
                 std::uint16_t sourceOffset, int sourceStep, std::uint16_t destinationSegment,
                 std::uint16_t destinationOffset, int destinationStep);

}  // namespace textui
