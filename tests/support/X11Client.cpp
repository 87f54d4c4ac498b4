/*
 * Finds, closes, uncovers and prepares keys for windows of an X server through one Xlib
 * connection, which the constructor opens and the destructor closes. When the connection fails,
 * display_ stays null and each method returns at once, with 0, an empty string or no effect.
 * Requests that bring no reply are flushed or synced before a method returns, because Xlib
 * otherwise keeps them in its own buffer.
 */
#include "tests/support/X11Client.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace testing_support {

X11Client::X11Client(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

X11Client::~X11Client() {
  if (display_) XCloseDisplay(display_);
}

unsigned long X11Client::FindWindowOf(pid_t pid) {
  if (!display_) return 0;
  Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  // Only direct children of the root are looked at, so a window that a window manager had put
  // inside a frame would not be found.
  if (!XQueryTree(display_, root, &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, children[i], &attributes) ||
        attributes.map_state != IsViewable)
      continue;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    // Xlib hands back 32-bit property items as an array of long, even where long has 64 bits,
    // hence the cast to long before narrowing to pid_t.
    if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success &&
        data && items == 1 && static_cast<pid_t>(*reinterpret_cast<long*>(data)) == pid)
      found = children[i];
    if (data) XFree(data);
  }
  if (children) XFree(children);
  return found;
}

void X11Client::RequestClose(unsigned long window) {
  if (!display_) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void X11Client::ExposeAll() {
  if (!display_) return;
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  // Keeps a window manager from placing or framing the cover, so it really spans the screen.
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display_, screen);
  Window cover =
      XCreateWindow(display_, DefaultRootWindow(display_), 0, 0,
                    static_cast<unsigned>(DisplayWidth(display_, screen)),
                    static_cast<unsigned>(DisplayHeight(display_, screen)), 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, cover);
  XSync(display_, False);
  XDestroyWindow(display_, cover);
  XSync(display_, False);
}

namespace {

// The first key code without any symbol, 0 when every key has one.
KeyCode SpareKey(Display* display) {
  int first = 0, last = 0, perKey = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map =
      XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perKey);
  if (!map) return 0;
  KeyCode spare = 0;
  for (int code = last; code >= first && !spare; --code) {
    bool empty = true;
    // Each key code owns perKey consecutive entries: with first 8 and perKey 7, code 10 has
    // entries 14 to 20.
    for (int i = 0; i < perKey; ++i) empty = empty && map[(code - first) * perKey + i] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  return spare;
}

}  // namespace

std::string X11Client::KeyFor(char32_t character) {
  if (!display_) return {};
  char name[16];
  std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(character));
  KeySym symbol = XStringToKeysym(name);
  if (symbol == NoSymbol) return {};
  if (XKeysymToKeycode(display_, symbol) != 0) return name;
  KeyCode spare = SpareKey(display_);
  if (!spare) return {};
  // The same symbol with and without Shift.
  KeySym symbols[2] = {symbol, symbol};
  XChangeKeyboardMapping(display_, spare, 2, symbols, 1);
  XSync(display_, False);
  return name;
}

}  // namespace testing_support
