#include "platform/display/terminal/ScreenImage.h"

#include <algorithm>

#include "platform/machine/Pc.h"

namespace platform::display::terminal {

ScreenImage CaptureVisiblePage(const machine::Pc& pc) {
  ScreenImage image;
  int page = pc.VisiblePage();
  // The cells of a page lie one after the other in video memory.
  const std::uint8_t* first = pc.RawMemory().Data(pc.CellAddress(page, 1, 1));
  std::copy_n(first, image.cells.size(), image.cells.begin());
  int row = pc.CursorRow(page);
  int column = pc.CursorColumn(page);
  // A cursor parked outside the page is the old way of hiding it.
  bool onPage =
      row >= 1 && row <= machine::kScreenRows && column >= 1 && column <= machine::kScreenColumns;
  image.cursorRow = std::clamp(row, 1, machine::kScreenRows);
  image.cursorColumn = std::clamp(column, 1, machine::kScreenColumns);
  image.cursorVisible = pc.CursorVisible() && onPage;
  image.cursorShape = ShapeForScanLines(pc.CursorStartLine(), pc.CursorStopLine());
  return image;
}

}  // namespace platform::display::terminal
