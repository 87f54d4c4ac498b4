/*
 * Copies the visible text page, font and cursor out of the emulated PC and turns them into a
 * picture of one colour number per byte. CaptureScreen takes the snapshot, ChangedCells compares
 * two snapshots with their blink phases and gives the block to redraw, and RenderScreen draws such
 * a block. Both of the latter go through LookOf, so blink and cursor rules are decided in one
 * place.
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
  for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
  out[8] = (repeatLast && (bits & 0x01)) ? fg : bg;
}

// Everything the pixels of one cell follow.
struct CellLook {
  // Points into the ScreenState the look was made from, which must outlive it.
  const std::uint8_t* glyph = nullptr;
  bool repeatLast = false;
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  // The cursor's scan lines in this cell, first > last for none.
  int cursorFirst = 1;
  int cursorLast = 0;

  // Glyphs are compared by their bytes, since two snapshots hold separate font copies; a redefined
  // character therefore counts as changed though its code stayed the same.
  bool operator==(const CellLook& other) const {
    return repeatLast == other.repeatLast && fg == other.fg && bg == other.bg &&
           cursorFirst == other.cursorFirst && cursorLast == other.cursorLast &&
           std::equal(glyph, glyph + kGlyphBytes, other.glyph);
  }
};

CellLook LookOf(const ScreenState& screen, BlinkPhase phase, int row, int column) {
  std::size_t cell = (row * machine::kScreenColumns + column) * 2;
  std::uint8_t code = screen.cells[cell];
  std::uint8_t attribute = screen.cells[cell + 1];
  // Bit 7 of the attribute is blink, so the background has only three bits: 9Eh is colour 14 on 1,
  // and in the off half both become 1.
  CellLook look{.glyph = &screen.glyphs[code * kGlyphBytes],
                .repeatLast = fontformats::RepeatsEighthColumn(code),
                .bg = static_cast<std::uint8_t>((attribute >> 4) & 0x07)};
  // A blinking character shows as its background during the off half.
  look.fg = (attribute & 0x80) && !phase.textOn ? look.bg : attribute & 0x0F;
  // The cursor covers its scan lines in the foreground colour of its cell,
  // whatever the cell's own blink. A start line below the stop line shows no
  // cursor, as on a VGA.
  if (screen.cursorShown && phase.cursorOn && screen.cursorRow == row &&
      screen.cursorColumn == column && screen.cursorStart <= screen.cursorStop &&
      screen.cursorStart < kCellHeight) {
    look.cursorFirst = screen.cursorStart;
    look.cursorLast = std::min(screen.cursorStop, kCellHeight - 1);
  }
  return look;
}

// The attribute comes along because look.fg may already be the background in the blink's off half,
// while the cursor still needs the real foreground.
void DrawCell(const CellLook& look, std::uint8_t attribute, std::uint8_t* origin) {
  for (int line = 0; line < kCellHeight; ++line) {
    std::uint8_t* out = origin + line * kPictureWidth;
    if (line >= look.cursorFirst && line <= look.cursorLast) {
      std::fill_n(out, kCellWidth, static_cast<std::uint8_t>(attribute & 0x0F));
    } else {
      DrawCellLine(out, look.glyph[line], look.repeatLast, look.fg, look.bg);
    }
  }
}

}  // namespace

ScreenState CaptureScreen(const machine::Pc& pc) {
  ScreenState screen;
  int page = pc.VisiblePage();
  const std::uint8_t* cells = pc.RawMemory().Data(pc.CellAddress(page, 1, 1));
  std::copy_n(cells, screen.cells.size(), screen.cells.begin());
  // Attributes are the odd bytes; one with bit 7 set is enough to settle the flag.
  for (std::size_t i = 1; i < screen.cells.size(); i += 2) {
    if (screen.cells[i] & 0x80) {
      screen.anyBlinkingCell = true;
      break;
    }
  }
  const auto& font = pc.FontMemory();
  for (int code = 0; code < 256; ++code) {
    // Font memory spaces its characters kFontSlot bytes apart; the snapshot packs them kGlyphBytes
    // apart, as LookOf indexes them.
    std::copy_n(font.begin() + code * machine::Pc::kFontSlot, kGlyphBytes,
                screen.glyphs.begin() + code * kGlyphBytes);
  }
  // The Pc counts rows and columns from 1, the snapshot from 0.
  screen.cursorRow = pc.CursorRow(page) - 1;
  screen.cursorColumn = pc.CursorColumn(page) - 1;
  screen.cursorShown = pc.CursorVisible() && screen.cursorRow >= 0 &&
                       screen.cursorRow < machine::kScreenRows && screen.cursorColumn >= 0 &&
                       screen.cursorColumn < machine::kScreenColumns;
  screen.cursorStart = pc.CursorStartLine();
  screen.cursorStop = pc.CursorStopLine();
  return screen;
}

std::optional<CellBlock> ChangedCells(const ScreenState& before, BlinkPhase beforePhase,
                                      const ScreenState& after, BlinkPhase afterPhase) {
  std::optional<CellBlock> changed;
  for (int row = 0; row < machine::kScreenRows; ++row) {
    for (int column = 0; column < machine::kScreenColumns; ++column) {
      if (LookOf(before, beforePhase, row, column) == LookOf(after, afterPhase, row, column))
        continue;
      // Rows are walked downwards, so the first difference fixes the top and the latest one the
      // bottom. Changes at row 2, column 10 and row 5, column 3 give rows 2 to 5, columns 3 to 10,
      // unchanged cells between included.
      if (!changed) changed = CellBlock{.top = row, .left = column, .bottom = row, .right = column};
      changed->left = std::min(changed->left, column);
      changed->right = std::max(changed->right, column);
      changed->bottom = row;
    }
  }
  return changed;
}

void RenderScreen(const ScreenState& screen, BlinkPhase phase, std::span<std::uint8_t> pixels,
                  const CellBlock& block) {
  // Even a small block needs the whole picture's buffer, because offsets count from the picture's
  // top left corner.
  assert(pixels.size() >= static_cast<std::size_t>(kPictureWidth * kPictureHeight));
  for (int row = block.top; row <= block.bottom; ++row) {
    for (int column = block.left; column <= block.right; ++column) {
      std::uint8_t attribute = screen.cells[(row * machine::kScreenColumns + column) * 2 + 1];
      DrawCell(LookOf(screen, phase, row, column), attribute,
               pixels.data() + row * kCellHeight * kPictureWidth + column * kCellWidth);
    }
  }
}

}  // namespace platform::display
