// The SDL window that shows the 720x400 picture.
//
// Creating it starts SDL's video (FatalError when no graphical display can be
// reached, DisplayFailure when SDL fails) and makes a hidden, resizable window sized to the largest
// whole multiple of 720x400 that fits the desktop. The picture is always scaled by a whole factor
// and centred, keeping its aspect whatever size the user gives the window; the margins stay black.
//
// The picture is copied into the window's own surface by the program, not
// through a renderer: a frame that changes a few cells (the cursor's blink, a
// typed character) sends only the rows of cells that changed to the window
// system, so a blinking screen costs next to nothing even where OpenGL is
// emulated in software.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/display/PointerInput.h"
#include "platform/display/window/InputWait.h"

namespace platform::display::window {

class SdlWindow {
 public:
  SdlWindow();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void Show();
  void Hide();
  bool Shown() const { return shown_; }
  std::uint32_t Id() const { return SDL_GetWindowID(window_); }

  // Where a point of the window (SDL's mouse coordinates) falls on the
  // emulated screen, through the picture's scale and place; the margins
  // round the picture are not inside.
  ScreenPoint PointAt(int x, int y) const;

  // Shows the picture (kPictureWidth * kPictureHeight pixels, 0xAARRGGBB).
  // Only what differs from the picture on show is sent, unless repaintAll is
  // set (the window system lost the window's contents) or the window's size
  // changed. machine::DisplayFailure, with SDL's reason, when SDL cannot
  // draw into the window or show it.
  void Draw(std::span<const std::uint32_t> picture, bool repaintAll);

  // Draws the picture and reads back what the window's surface holds of it,
  // one pixel per picture pixel; empty when the window has no surface.
  std::vector<std::uint32_t> DrawAndReadBack(std::span<const std::uint32_t> picture);

  // Blocks until the window system has input or `milliseconds` have passed
  // (InputWait.h); only when SDL's queue is empty.
  void WaitForInput(std::int64_t milliseconds) const { input_.For(milliseconds); }

 private:
  // Where the scaled picture lies in a surface of the given size.
  struct Placement {
    int width = 0, height = 0;  // of the surface
    int scale = 0, left = 0, top = 0;
    bool operator==(const Placement&) const = default;
  };
  static Placement PlaceIn(int width, int height);
  void CopyScaled(SDL_Surface* surface, std::span<const std::uint32_t> picture,
                  const SDL_Rect& source);

  SDL_Window* window_ = nullptr;
  InputWait input_{nullptr};
  bool shown_ = false;
  Placement placement_;                // of the picture on show
  std::vector<std::uint32_t> onShow_;  // the picture on show; empty before the first
  std::vector<std::uint32_t> row_;     // one scaled picture row
};

}  // namespace platform::display::window
