// How a waiting program sleeps until the window system has something for it.
//
// Not in SDL_WaitEventTimeout: while that blocks, an event that SDL adds from
// another thread wakes it by an X message to the window over a second
// connection, and when the window is destroyed before a busy server takes
// that message, the X error ends the program with status 1 as it quits.
// Instead the wait blocks in poll(2) on the window's own X connection, which
// wakes it as soon as the server sends an event and costs nothing between.
// Under another video driver (SDL's dummy driver, Wayland) there is no such
// connection and the wait is a short sleep, so that the caller looks again
// soon.
//
// Made once the SDL window exists (the connection is looked up once) and kept
// no longer than the window.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::display::window {

class InputWait {
 public:
  explicit InputWait(SDL_Window* window);

  // True when the wait blocks on the window's X connection.
  bool OnConnection() const { return connection_ >= 0; }

  // Returns when the X connection has something to read, or after
  // `milliseconds` (at least 1), whichever comes first; the wait is cut to a
  // bound of its own, short without a connection, so that audio, SDL's timers
  // and the termination signals are seen in time. Call it only when SDL's
  // queue is empty (SDL_PollEvent has just found nothing): events that Xlib
  // has already read lie in its own queue, where poll cannot see them.
  void For(std::int64_t milliseconds) const;

 private:
  int connection_ = -1;  // the X connection's descriptor; -1 without one
};

}  // namespace platform::display::window
