// The full screen as the emulated VGA picture in a graphics terminal.
//
// The picture is the window's (ScreenRenderer: the adapter's font memory, the
// attributes, the VGA palette, the ninth column, the blink and the cursor),
// as the renderer's colour numbers sent through the kitty graphics protocol or
// sixel (platform/display/graphics), enlarged by the largest whole factor
// that fits the terminal and centred, with black around it. Only what changed
// since the last picture goes out.
//
// A sixel image that reaches into the terminal's last row makes the terminal
// scroll once it is drawn, so in sixel mode the picture keeps to the rows
// above it; that row stays empty (black) text.
//
// A pure core: every call returns the bytes for the terminal, and the
// caller writes them. Which mode, and whether a picture at all, is
// graphics/GraphicsMode.h's choice.
//
// Ownership and call order: owned by the TerminalDisplay next to its
// CursesScreen, created once the terminal's answers ask for it. Per frame:
// Fits, and when it fits, Show. After anything else was drawn on the
// terminal (text, the notice, leaving and returning), Forget; after a
// resize, Resized. When the picture gives way to text, the bytes of
// RemoveAll go out; whenever the full screen ends, those of LeavingBytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/display/ScreenRenderer.h"
#include "platform/display/graphics/CapabilityProbe.h"
#include "platform/display/graphics/IndexedPicture.h"
#include "platform/display/graphics/PictureUpdates.h"

namespace platform::display::terminal {

class PictureScreen {
 public:
  PictureScreen(graphics::Protocol protocol, graphics::CellPixels cell, graphics::SixelLimit limit);

  graphics::Protocol Protocol() const { return protocol_; }

  // The picture fits a terminal of columns x rows cells at its own size at
  // least, within what a real display holds.
  bool Fits(int columns, int rows) const;

  // What makes the terminal show screen in the given blink phase; the
  // terminal must fit. Empty when nothing visible changed.
  std::string Show(const ScreenState& screen, BlinkPhase phase, int columns, int rows);

  // The terminal shows something else now: the next Show sends everything.
  void Forget();

  // The terminal changed its size, and its cells may now be `cell` (zeros:
  // not known, the old size stays): what takes the images away, since they
  // stand where the old size put them; the next Show sends everything.
  std::string Resized(graphics::CellPixels cell);

  // The pixel size of a cell the picture is laid out for.
  graphics::CellPixels Cell() const { return cell_; }

  // Bytes that take every picture off the terminal.
  std::string RemoveAll();

  // Bytes that take every image of this protocol off the terminal, whatever
  // it shows (for the end of the full screen, however it comes); empty
  // where emptying the screen removes them (sixel).
  std::string LeavingBytes() const;

  // Where a point of a terminal of columns x rows cells falls on the
  // emulated screen the picture shows: a pixel of the terminal's pixel area,
  // or a cell (0-based) by its middle. Off the picture (its black margin):
  // not inside.
  ScreenPoint PointAtPixel(int x, int y, int columns, int rows) const;
  ScreenPoint PointAtCell(int column, int row, int columns, int rows) const;
  // The terminal's cell in pixels (0 where the terminal does not say).
  int CellWidth() const { return cell_.width; }
  int CellHeight() const { return cell_.height; }

  // Whether the terminal shows the picture now (a Show since the last Forget).
  bool Shown() const { return shown_.has_value(); }

 private:
  graphics::TerminalGeometry Geometry(int columns, int rows) const;

  graphics::Protocol protocol_;
  graphics::CellPixels cell_;
  graphics::PictureUpdates updates_;
  graphics::IndexedPicture picture_;
  // What the terminal shows: the screen and the visible blink phase.
  struct Frame {
    ScreenState screen;
    BlinkPhase phase;
  };
  std::optional<Frame> shown_;
};

}  // namespace platform::display::terminal
