#include "platform/display/window/InputWait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace platform::display::window {

namespace {

// The longest wait on the X connection: what wakes it is the server's input
// alone, so audio, SDL's timers and a signal that reached another thread wait
// for the next look at most this long.
constexpr std::int64_t kLongestConnectionWaitMilliseconds = 50;
// The longest sleep without one: the caller must look again soon, since
// nothing wakes the sleep when input arrives.
constexpr std::int64_t kLongestSleepMilliseconds = 10;

int XConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
  return -1;
}

}  // namespace

InputWait::InputWait(SDL_Window* window) : connection_(XConnectionOf(window)) {}

void InputWait::For(std::int64_t milliseconds) const {
  if (!OnConnection()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(
        std::clamp<std::int64_t>(milliseconds, 1, kLongestSleepMilliseconds)));
    return;
  }
  pollfd connection{.fd = connection_, .events = POLLIN, .revents = 0};
  // An interrupted wait (a signal) simply returns: the caller looks again.
  poll(&connection, 1,
       static_cast<int>(
           std::clamp<std::int64_t>(milliseconds, 1, kLongestConnectionWaitMilliseconds)));
}

}  // namespace platform::display::window
