/*
 * Shows the emulated picture in an SDL window, scaled by whole factors with black bars around it.
 * The constructor builds video subsystem, window, renderer and texture in that order, each needing
 * the one before, and the destructor undoes them in reverse. The window starts hidden until
 * Show(). Each frame goes through Compose(), which fills the back buffer; Draw() then presents it,
 * while DrawAndReadBack() also returns the pixels reduced to picture size.
 */
#include "platform/window/SdlWindow.h"

#include <algorithm>
#include <string>

#include "platform/Errors.h"
#include "platform/window/ScreenRenderer.h"

namespace platform {

namespace {

[[noreturn]] void SdlFailure(const std::string& what) {
  throw FatalError("window display: " + what + ": " + SDL_GetError());
}

// The largest whole scale of the picture that fits the desktop's usable area.
int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // The tighter direction decides: a desktop with room for 3 pictures across and 2 down gives 2. A
  // desktop smaller than the picture still gives 1.
  return std::max(1, std::min(usable.w / kPictureWidth, usable.h / kPictureHeight));
}

// SDL falls back to its invisible drivers when no real display answers; a
// window nobody can see would leave the program waiting for keys for ever.
// They serve only when asked for by name (as the tests do).
bool InvisibleDriverNotAskedFor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The variable must hold exactly the name of the driver in use; otherwise SDL chose the
  // invisible driver by itself.
  return !asked || name != asked;
}

}  // namespace

SdlWindow::SdlWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SdlFailure("no graphical display");
  if (InvisibleDriverNotAskedFor()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw FatalError(
        "window display: no graphical display (set DISPLAY or WAYLAND_DISPLAY, or "
        "ZNAKOPIS_DISPLAY=terminal)");
  }
  int scale = InitialScale();
  window_ = SDL_CreateWindow("ZNAKOPIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  // A constructor that throws gets no destructor call, so each failure branch from here on
  // releases by hand what was made before it.
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlFailure("cannot open a window");
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlFailure("cannot draw into the window");
  }
  // Whole-factor scaling, centred, with square pixels.
  SDL_RenderSetLogicalSize(renderer_, kPictureWidth, kPictureHeight);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
  // SDL takes the scale quality when a texture is created, so the hint has to precede
  // SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               kPictureWidth, kPictureHeight);
  if (!texture_) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlFailure("cannot make the picture texture");
  }
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
  // The texture goes before its renderer, since destroying a renderer also frees its textures.
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Show() {
  if (shown_) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  shown_ = true;
}

void SdlWindow::Hide() {
  if (!shown_) return;
  SDL_HideWindow(window_);
  shown_ = false;
}

// The picture must hold kPictureWidth * kPictureHeight ARGB pixels without gaps between rows, as
// the pitch passed here assumes.
void SdlWindow::Compose(std::span<const std::uint32_t> picture) {
  SDL_UpdateTexture(texture_, nullptr, picture.data(),
                    kPictureWidth * static_cast<int>(sizeof(std::uint32_t)));
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The clear reaches the whole window, the bars outside the scaled picture included.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void SdlWindow::Draw(std::span<const std::uint32_t> picture) {
  Compose(picture);
  SDL_RenderPresent(renderer_);
}

std::vector<std::uint32_t> SdlWindow::DrawAndReadBack(std::span<const std::uint32_t> picture) {
  Compose(picture);
  // Without a rectangle the renderer reads its viewport: the scaled picture.
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  // The viewport is in picture units; multiplying by the render scale gives real pixels, the size
  // the read needs.
  int width = static_cast<int>(viewport.w * scaleX);
  int height = static_cast<int>(viewport.h * scaleY);
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(width) * height);
  // The read comes before the present, after which the back buffer's contents are no longer
  // defined. If it fails, the frame is still presented and the result is empty.
  bool read = width > 0 && height > 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(),
                                   width * static_cast<int>(sizeof(std::uint32_t))) == 0;
  SDL_RenderPresent(renderer_);
  if (!read) return {};
  int factorX = width / kPictureWidth;
  int factorY = height / kPictureHeight;
  if (factorX < 1 || factorY < 1) return {};
  std::vector<std::uint32_t> reduced(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      // The top left pixel of each scaled block stands for the block: at factor 3, picture pixel
      // (2, 1) is taken from (6, 3).
      reduced[y * kPictureWidth + x] = shown[(y * factorY) * width + x * factorX];
    }
  }
  return reduced;
}

}  // namespace platform
