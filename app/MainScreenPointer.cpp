#include "app/MainScreenPointer.h"

#include <cstdlib>

#include "app/MainScreen.h"
#include "services/KeyBuffer.h"
#include "services/TruthValue.h"

namespace app {
namespace {

namespace scan = platform::keys::scan;
using platform::machine::MouseButton;
using platform::machine::PointerAction;
using platform::machine::PointerEvent;

constexpr int kGridRows = 16;
constexpr int kGridColumns = 8;
constexpr int kMenuFirstColumn = 7;  // item k (0-based) from column 7 + 10k, 6 wide
constexpr int kMenuItemStep = 10;
constexpr int kMenuItemWidth = 6;

struct GridPoint {
  int row;
  int column;
};

std::optional<GridPoint> GridPointAt(int row, int column) {
  const int r = row - kGridFirstRow;
  const int c = (column - kGridFirstColumn) / 2;
  // The column is compared before division because -1 / 2 is 0 in C++: column 24, on the frame,
  // would otherwise count as pixel 0.
  if (r < 0 || r >= kGridRows || column < kGridFirstColumn || c >= kGridColumns)
    return std::nullopt;
  return GridPoint{r, c};
}

// Paints one cell as the keys do: the cursor moves there and shows it.
void PaintCell(EditorState& ed, GridPoint at, std::uint8_t value) {
  DrawGridCell(ed, kNormalColours);
  ed.CursorRow = at.row;
  ed.CursorCol = at.column;
  ed.grid[at.row][at.column] = value;
  DrawGridCell(ed, kCursorColours);
  ed.GlyphModified = services::kTrue;
}

// Every cell of the straight line from the last painted cell to the new one.
void PaintTo(EditorState& ed, GridPoint to) {
  EditorState::GridStroke& stroke = *ed.stroke;
  GridPoint at = stroke.lastRow ? GridPoint{*stroke.lastRow, *stroke.lastColumn} : to;
  const int dr = std::abs(to.row - at.row), dc = std::abs(to.column - at.column);
  const int sr = to.row > at.row ? 1 : -1, sc = to.column > at.column ? 1 : -1;
  int error = dc - dr;
  for (;;) {
    PaintCell(ed, at, stroke.value);
    if (at.row == to.row && at.column == to.column) break;
    const int twice = 2 * error;
    if (twice > -dr) {
      error -= dr;
      at.column += sc;
    }
    if (twice < dc) {
      error += dc;
      at.row += sr;
    }
  }
  stroke.lastRow = to.row;
  stroke.lastColumn = to.column;
}

void Plant(EditorState& ed, std::string key) {
  ed.CurrentKey = std::move(key);
  ed.KeyPending = services::kTrue;
}

// A click that did its work itself ends the wait with no key: the pass of
// the editing loop ends, and the next one shows the code, as after a key.
void EndPass(EditorState& ed) {
  Plant(ed, "");
}

// A click that opens the menu bar, the strip browse or the help is a
// choice: the rest of its click does nothing in what it opened.
void Open(EditorState& ed, std::uint8_t scanCode) {
  ed.ui.mouse.ClaimClick();
  Plant(ed, platform::keys::ExtendedKey(scanCode));
}

void PlantCodeStep(EditorState& ed, int direction) {
  Plant(ed, platform::keys::ExtendedKey(direction > 0 ? scan::kCtrlRight : scan::kCtrlLeft));
}

// A left click off the grid; true when it ended the wait (planted a key).
bool Click(EditorState& ed, int row, int column) {
  const bool inBoxRows = row >= kBoxFrameTop && row <= kBoxFrameBottom;
  if (inBoxRows && column >= kBoxFrameLeft && column < kBoxFrameLeft + kBoxFrameWidth) {
    PlantCodeStep(ed, -1);
    return true;
  }
  const int nextBoxLeft = kBoxFrameLeft + 2 * kBoxFrameWidth;
  if (inBoxRows && column >= nextBoxLeft && column < nextBoxLeft + kBoxFrameWidth) {
    PlantCodeStep(ed, +1);
    return true;
  }
  if (const std::optional<int> code = StripCodeAt(row, column)) {
    ed.CurrentCode = *code;
    SelectGlyph(ed);
    EndPass(ed);
    return true;
  }
  if (row == 1 && column >= 1 && column <= 4) {
    Open(ed, scan::kF10);
    return true;
  }
  for (int item = 0; row == 1 && item < kMenuItemCount; ++item) {
    const int left = kMenuFirstColumn + kMenuItemStep * item;
    if (column < left || column >= left + kMenuItemWidth) continue;
    ed.clickedMenuItem = kCopy + item;
    Open(ed, scan::kF10);
    return true;
  }
  if (row == 2 && column >= 2 && column <= 4) {
    Open(ed, scan::kF9);
    return true;
  }
  if (row == 14 && column >= 61 && column <= 70) {
    Open(ed, scan::kF1);
    return true;
  }
  return false;
}

// Acts on one pointer event; true when it planted a key.
bool Act(EditorState& ed, const PointerEvent& event) {
  const int row = event.cell.Row1();
  const int column = event.cell.Column1();
  const std::optional<GridPoint> cell = GridPointAt(row, column);
  switch (event.action) {
    case PointerAction::kPress:
      if (cell) {
        ed.stroke = EditorState::GridStroke{};
        ed.stroke->value = event.button == MouseButton::kLeft ? 1 : 0;
        PaintTo(ed, *cell);
        return false;
      }
      return event.button == MouseButton::kLeft && Click(ed, row, column);
    case PointerAction::kMove:  // with the button held
      if (!ed.stroke) return false;
      if (cell) {
        PaintTo(ed, *cell);
      } else {
        ed.stroke->lastRow.reset();
        ed.stroke->lastColumn.reset();
      }
      return false;
    case PointerAction::kRelease:
      ed.stroke.reset();
      return false;
    case PointerAction::kWheel:
      ed.wheelSteps += event.steps;
      return false;
  }
  return false;
}

}  // namespace

std::optional<int> StripCodeAt(int row, int column) {
  const int stripRow = row - kStripFirstRow, stripColumn = column - kStripFirstColumn;
  if (stripRow < 0 || stripRow >= 4 || stripColumn < 0 || stripColumn >= kStripCodesPerRow)
    return std::nullopt;
  // Reverses the split in HighlightStripCode: screen row 5, column 10 gives 2 * 64 + 3 = 131.
  return stripRow * kStripCodesPerRow + stripColumn;
}

void WaitForKeyOrPointer(EditorState& ed) {
  for (;;) {
    if (services::KeyWaiting(ed.pc)) return;
    if (ed.wheelSteps != 0) {
      const int direction = ed.wheelSteps > 0 ? 1 : -1;
      ed.wheelSteps -= direction;
      PlantCodeStep(ed, direction);
      return;
    }
    if (auto event = ed.ui.mouse.Poll(ed.pc); event && Act(ed, *event)) return;
  }
}

}  // namespace app
