// The SDL window that shows the 720x400 picture.
//
// Creating it starts SDL's video (FatalError when no graphical display can be
// reached) and makes a hidden, resizable window sized to the largest whole
// multiple of 720x400 that fits the desktop. The picture is always scaled by
// a whole factor and centred, keeping its aspect whatever size the user gives
// the window; the margins stay black.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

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

  // Uploads the picture (kPictureWidth * kPictureHeight pixels, 0xAARRGGBB)
  // and shows it.
  void Draw(std::span<const std::uint32_t> picture);

  // Draws the picture and reads back what the window shows of it, reduced to
  // one pixel per picture pixel; empty when the renderer cannot read back.
  std::vector<std::uint32_t> DrawAndReadBack(std::span<const std::uint32_t> picture);

 private:
  void Compose(std::span<const std::uint32_t> picture);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool shown_ = false;
};

}  // namespace platform
