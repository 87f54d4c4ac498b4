#include "platform/display/window/SdlWindow.h"

#include <algorithm>
#include <string>

#include "platform/display/ScreenRenderer.h"
#include "platform/machine/Errors.h"

namespace platform::display::window {

namespace {

// SDL's failure, what it was doing and SDL's own reason.
[[noreturn]] void SdlFailure(const std::string& what) {
  throw machine::DisplayFailure("window display: " + what + ": " + SDL_GetError());
}

// The largest whole scale of the picture that fits the desktop's usable area.
int InitialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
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
  return !asked || name != asked;
}

// True when a Wayland client library cannot even name the compositor's
// socket: no socket handed over, no absolute WAYLAND_DISPLAY, and no absolute
// XDG_RUNTIME_DIR to look for a relative one in. It would then write its own
// complaint to standard error, before the program's one line.
bool WaylandUnreachable() {
  const auto absolute = [](const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && value[0] == '/';
  };
  if (SDL_getenv("WAYLAND_SOCKET")) return false;
  return !absolute("WAYLAND_DISPLAY") && !absolute("XDG_RUNTIME_DIR");
}

// Unless the user names SDL's video drivers, SDL tries each of its own in
// turn; where Wayland cannot be reached, the list goes without it, so that
// the only report of a missing display is the program's. The hint serves
// this start of SDL's video alone.
int StartVideo() {
  if (SDL_getenv("SDL_VIDEODRIVER") || !WaylandUnreachable())
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "wayland") continue;
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return result;
}

// On X11 SDL would put the window's surface on an OpenGL texture, which
// repaints the whole window for every change (and costs a lot of processor
// time where OpenGL runs in software); the X server's own images take just
// the changed rows. A user's SDL_FRAMEBUFFER_ACCELERATION still decides.
void PreferNativeSurface() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::string(driver) == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

// A surface's pixels, locked while the object lives when SDL requires it.
class SurfaceAccess {
 public:
  explicit SurfaceAccess(SDL_Surface* surface) : surface_(surface) {
    locked_ = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  }
  ~SurfaceAccess() {
    if (locked_) SDL_UnlockSurface(surface_);
  }
  SurfaceAccess(const SurfaceAccess&) = delete;
  SurfaceAccess& operator=(const SurfaceAccess&) = delete;

 private:
  SDL_Surface* surface_;
  bool locked_ = false;
};

// Rows of text cells whose pixels differ between two pictures, each as the
// span of picture columns that changed.
std::vector<SDL_Rect> ChangedCellRows(std::span<const std::uint32_t> picture,
                                      std::span<const std::uint32_t> before) {
  std::vector<SDL_Rect> changed;
  for (int band = 0; band < machine::kScreenRows; ++band) {
    int first = kPictureWidth, last = -1;
    for (int y = band * kCellHeight; y < (band + 1) * kCellHeight; ++y) {
      const std::uint32_t* now = picture.data() + y * kPictureWidth;
      const std::uint32_t* was = before.data() + y * kPictureWidth;
      for (int x = 0; x < first; ++x) {
        if (now[x] != was[x]) {
          first = x;
          break;
        }
      }
      for (int x = kPictureWidth - 1; x > last; --x) {
        if (now[x] != was[x]) {
          last = x;
          break;
        }
      }
    }
    if (last >= first)
      changed.push_back({first, band * kCellHeight, last - first + 1, kCellHeight});
  }
  return changed;
}

}  // namespace

SdlWindow::SdlWindow() {
  if (StartVideo() != 0) SdlFailure("no graphical display");
  if (InvisibleDriverNotAskedFor()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw machine::FatalError(
        "window display: no graphical display (set DISPLAY or WAYLAND_DISPLAY, or "
        "ZNAKOPIS_DISPLAY=terminal)");
  }
  PreferNativeSurface();
  int scale = InitialScale();
  window_ = SDL_CreateWindow("ZNAKOPIS", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, kPictureHeight * scale,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlFailure("cannot open a window");
  }
  SDL_SetWindowMinimumSize(window_, kPictureWidth, kPictureHeight);
  input_ = InputWait(window_);
  if (!SDL_GetWindowSurface(window_)) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlFailure("cannot draw into the window");
  }
  SDL_StartTextInput();
}

SdlWindow::~SdlWindow() {
  SDL_StopTextInput();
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

ScreenPoint SdlWindow::PointAt(int x, int y) const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  Placement p = PlaceIn(width, height);
  return PointInPicture(x, y, p.scale, p.left, p.top);
}

SdlWindow::Placement SdlWindow::PlaceIn(int width, int height) {
  int scale = std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
  return {.width = width,
          .height = height,
          .scale = scale,
          .left = (width - kPictureWidth * scale) / 2,
          .top = (height - kPictureHeight * scale) / 2};
}

// Copies a rectangle of the picture into the surface, each pixel as a square
// of scale x scale, clipped to the surface (a window the window manager made
// smaller than the picture shows its middle).
void SdlWindow::CopyScaled(SDL_Surface* surface, std::span<const std::uint32_t> picture,
                           const SDL_Rect& source) {
  const Placement& p = placement_;
  int destLeft = p.left + source.x * p.scale;
  int clipLeft = std::max(destLeft, 0);
  int clipRight = std::min(destLeft + source.w * p.scale, surface->w);
  if (clipLeft >= clipRight) return;
  int bytesPerPixel = surface->format->BytesPerPixel;
  row_.resize(static_cast<std::size_t>(source.w) * p.scale);
  for (int y = source.y; y < source.y + source.h; ++y) {
    const std::uint32_t* in = picture.data() + y * kPictureWidth + source.x;
    for (int x = 0; x < source.w; ++x) std::fill_n(row_.data() + x * p.scale, p.scale, in[x]);
    for (int k = 0; k < p.scale; ++k) {
      int destY = p.top + y * p.scale + k;
      if (destY < 0 || destY >= surface->h) continue;
      auto* out = static_cast<std::uint8_t*>(surface->pixels) + destY * surface->pitch +
                  clipLeft * bytesPerPixel;
      SDL_ConvertPixels(clipRight - clipLeft, 1, SDL_PIXELFORMAT_ARGB8888,
                        row_.data() + (clipLeft - destLeft),
                        (clipRight - clipLeft) * static_cast<int>(sizeof(std::uint32_t)),
                        surface->format->format, out, surface->pitch);
    }
  }
}

void SdlWindow::Draw(std::span<const std::uint32_t> picture, bool repaintAll) {
  // Valid until the window's size changes; SDL makes a new one then. A
  // window SDL cannot draw into any more shows nothing: the display is lost.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) SdlFailure("cannot draw into the window");
  Placement placement = PlaceIn(surface->w, surface->h);
  bool whole = repaintAll || onShow_.empty() || placement != placement_;
  placement_ = placement;
  std::vector<SDL_Rect> changed;
  if (whole) {
    changed.push_back({0, 0, kPictureWidth, kPictureHeight});
  } else {
    changed = ChangedCellRows(picture, onShow_);
    if (changed.empty()) return;
  }
  std::vector<SDL_Rect> updates;
  {
    SurfaceAccess access(surface);
    if (whole) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    for (const SDL_Rect& rect : changed) {
      CopyScaled(surface, picture, rect);
      SDL_Rect scaled{placement.left + rect.x * placement.scale,
                      placement.top + rect.y * placement.scale, rect.w * placement.scale,
                      rect.h * placement.scale};
      SDL_Rect bounds{0, 0, surface->w, surface->h};
      SDL_Rect visible;
      if (SDL_IntersectRect(&scaled, &bounds, &visible)) updates.push_back(visible);
    }
  }
  onShow_.assign(picture.begin(), picture.end());
  int shown = 0;
  if (whole) {
    shown = SDL_UpdateWindowSurface(window_);
  } else if (!updates.empty()) {
    shown = SDL_UpdateWindowSurfaceRects(window_, updates.data(), static_cast<int>(updates.size()));
  }
  if (shown != 0) SdlFailure("cannot show the picture");
}

std::vector<std::uint32_t> SdlWindow::DrawAndReadBack(std::span<const std::uint32_t> picture) {
  Draw(picture, false);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return {};
  std::vector<std::uint32_t> whole(static_cast<std::size_t>(surface->w) * surface->h);
  {
    SurfaceAccess access(surface);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, whole.data(),
                          surface->w * static_cast<int>(sizeof(std::uint32_t))) != 0) {
      return {};
    }
  }
  const Placement& p = placement_;
  std::vector<std::uint32_t> reduced(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      int sx = p.left + x * p.scale, sy = p.top + y * p.scale;
      if (sx < 0 || sy < 0 || sx >= surface->w || sy >= surface->h) return {};
      // Surfaces without an alpha channel read back as opaque.
      reduced[y * kPictureWidth + x] = whole[sy * surface->w + sx] | 0xFF000000;
    }
  }
  return reduced;
}

}  // namespace platform::display::window
