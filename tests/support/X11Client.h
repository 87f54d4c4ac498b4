// A connection to an X server that finds a process's window and asks it to
// close, as a window manager does. Xlib stays inside X11Client.cpp, so that
// its macros (None, Status, Bool) never meet the program's headers.
#pragma once

#include <sys/types.h>

#include <string>

// Xlib's own name for its display structure.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier)

namespace testing_support {

class X11Client {
 public:
  explicit X11Client(const std::string& display);
  ~X11Client();
  X11Client(const X11Client&) = delete;
  X11Client& operator=(const X11Client&) = delete;

  // The mapped top-level window whose _NET_WM_PID is pid, 0 when none is.
  unsigned long FindWindowOf(pid_t pid);
  // Sends WM_DELETE_WINDOW to the window.
  void RequestClose(unsigned long window);
  // Covers the whole screen with a window of its own and takes it away
  // again, as another window passing over them does: every window must paint
  // itself anew (an expose). The server has sent them the expose events when
  // this returns.
  void ExposeAll();
  // Makes sure a key of the keyboard map gives the Unicode character: binds
  // it to a key that has no symbol yet, for the rest of the server's life;
  // gives the keysym's name for xdotool ("U0159"), empty when no key is free.
  std::string KeyFor(char32_t character);

 private:
  _XDisplay* display_;
};

}  // namespace testing_support
