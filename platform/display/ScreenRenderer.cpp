/*
 * Copies the Pc's text screen into a ScreenState and paints that copy as colour numbers.
 * CaptureScreen is the step that touches the Pc; RenderScreen works from the capture and the blink
 * phase alone. Cells are painted first and the cursor last, because it must cover the glyph lines
 * beneath it.
 */
#include "platform/display/ScreenRenderer.h"

#include <algorithm>
#include <cassert>

#include "fontformats/VgaCell.h"
#include "platform/machine/Pc.h"

namespace platform::display {

namespace {

// The 9 pixels of one scan line of a cell.
void DrawCellLine(std::uint8_t* out, std::uint8_t bits, bool repeatLast, std::uint8_t fg,
                  std::uint8_t bg) {
  // Bit 7 is the leftmost pixel: bits 81h light pixels 0 and 7, and pixel 8 as well when
  // repeatLast is set.
  for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
  out[8] = (repeatLast && (bits & 0x01)) ? fg : bg;
}

}  // namespace

ScreenState CaptureScreen(const machine::Pc& pc) {
  ScreenState screen;
  int page = pc.VisiblePage();
  const std::uint8_t* cells = pc.RawMemory().Data(pc.CellAddress(page, 1, 1));
  std::copy_n(cells, screen.cells.size(), screen.cells.begin());
  // Attributes are the odd bytes; one with bit 7 set settles the answer.
  for (std::size_t i = 1; i < screen.cells.size(); i += 2) {
    if (screen.cells[i] & 0x80) {
      screen.anyBlinkingCell = true;
      break;
    }
  }
  const auto& font = pc.FontMemory();
  for (int code = 0; code < 256; ++code) {
    // Font memory holds a glyph every kFontSlot bytes; only the first 16 of each are kept, packed
    // closely, so code 41h lands at 65 * 16 = 1040.
    std::copy_n(font.begin() + code * machine::Pc::kFontSlot, kGlyphBytes,
                screen.glyphs.begin() + code * kGlyphBytes);
  }
  screen.cursorRow = pc.CursorRow(page) - 1;
  screen.cursorColumn = pc.CursorColumn(page) - 1;
  // RenderScreen indexes cells and pixels by the cursor position without checking it again, so a
  // cursor off the screen must be marked as not shown here.
  screen.cursorShown = pc.CursorVisible() && screen.cursorRow >= 0 &&
                       screen.cursorRow < machine::kScreenRows && screen.cursorColumn >= 0 &&
                       screen.cursorColumn < machine::kScreenColumns;
  screen.cursorStart = pc.CursorStartLine();
  screen.cursorStop = pc.CursorStopLine();
  return screen;
}

void RenderScreen(const ScreenState& screen, BlinkPhase phase, std::span<std::uint8_t> pixels) {
  assert(pixels.size() >= static_cast<std::size_t>(kPictureWidth * kPictureHeight));
  for (int row = 0; row < machine::kScreenRows; ++row) {
    for (int column = 0; column < machine::kScreenColumns; ++column) {
      std::size_t cell = (row * machine::kScreenColumns + column) * 2;
      std::uint8_t code = screen.cells[cell];
      std::uint8_t attribute = screen.cells[cell + 1];
      // Bit 7 is blink, which leaves three bits for the background: 9Eh is colour 14 on 1,
      // blinking, and all 1 while the text is off.
      auto bg = static_cast<std::uint8_t>((attribute >> 4) & 0x07);
      // A blinking character shows as its background during the off half.
      auto fg =
          static_cast<std::uint8_t>((attribute & 0x80) && !phase.textOn ? bg : attribute & 0x0F);
      const std::uint8_t* glyph = &screen.glyphs[code * kGlyphBytes];
      bool repeatLast = fontformats::RepeatsEighthColumn(code);
      // Row 2, column 5 starts at 2 * 16 * 720 + 5 * 9 = 23085.
      std::uint8_t* origin =
          pixels.data() + row * kCellHeight * kPictureWidth + column * kCellWidth;
      for (int line = 0; line < kCellHeight; ++line) {
        DrawCellLine(origin + line * kPictureWidth, glyph[line], repeatLast, fg, bg);
      }
    }
  }
  // The cursor covers its scan lines in the foreground colour of its cell,
  // whatever the cell's own blink. A start line below the stop line shows no
  // cursor, as on a VGA.
  if (screen.cursorShown && phase.cursorOn && screen.cursorStart <= screen.cursorStop &&
      screen.cursorStart < kCellHeight) {
    std::size_t cell = (screen.cursorRow * machine::kScreenColumns + screen.cursorColumn) * 2;
    auto colour = static_cast<std::uint8_t>(screen.cells[cell + 1] & 0x0F);
    int last = std::min(screen.cursorStop, kCellHeight - 1);
    std::uint8_t* origin = pixels.data() + screen.cursorRow * kCellHeight * kPictureWidth +
                           screen.cursorColumn * kCellWidth;
    for (int line = screen.cursorStart; line <= last; ++line) {
      std::fill_n(origin + line * kPictureWidth, kCellWidth, colour);
    }
  }
}

}  // namespace platform::display
