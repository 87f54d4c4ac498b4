// The window module's one export: the factory the program looks up after
// loading the module (see platform/display/WindowModule.h).
#include "platform/display/WindowModule.h"

#include <type_traits>

#include "platform/display/window/WindowDisplay.h"

extern "C" __attribute__((visibility("default"))) platform::display::Display*
znakopis_window_display_v1() {
  return new platform::display::window::WindowDisplay();
}

static_assert(
    std::is_same_v<decltype(&znakopis_window_display_v1), platform::display::WindowDisplayFactory*>,
    "the factory has the type the program calls it through");
