// The terminal cursor shape for the emulated cursor's scan lines.
//
// A VGA cursor covers scan lines start..stop of the 16-line cell. A terminal
// knows only a few shapes (DECSCUSR): a cursor of one to three lines is an
// underline, anything taller (or a split cursor, start after stop) a block.
// The VGA cursor blinks, so the blinking shapes are used.
#pragma once

namespace platform::display::terminal {

enum class CursorShape { kUnderline, kBlock };

constexpr CursorShape ShapeForScanLines(int startLine, int stopLine) {
  if (startLine > stopLine || stopLine - startLine >= 3) return CursorShape::kBlock;
  return CursorShape::kUnderline;
}

// The DECSCUSR parameter of a shape: 1 blinking block, 3 blinking underline.
// Parameter 0 gives the terminal's configured shape back.
constexpr int DecscusrParameter(CursorShape shape) {
  return shape == CursorShape::kBlock ? 1 : 3;
}
inline constexpr int kDecscusrUserShape = 0;

}  // namespace platform::display::terminal
