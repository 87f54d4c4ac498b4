// The display that shows the emulated VGA text screen on a web page's canvas.
//
// Every frame is drawn from the Pc's visible page and the adapter's font
// memory, pixel for pixel the window's picture (ScreenRenderer.h), and only
// when it, or the blink as far as it shows, changed. Keys come from the
// page's KeyboardEvent.code through the key table the window uses
// (KeyTranslation.h), the pointer through the picture's scale into the
// mouse driver, tones go to Web Audio. The page being hidden or closed ends
// the run as a termination signal does (the glyph under edit is stored).
// Page 0's text goes to standard output, which is the browser's console
// (Display.h).
//
// Ownership and call order: the entry point creates the display, then the
// Pc on it; the start-up font goes into the Pc's font memory when a page
// other than 0 first shows (Pc::LoadStartupFont). Every wait of the program
// (ReadInput with a deadline to come: for a key, or for the clock's next
// tick) yields to the browser and writes changed files through to its
// storage first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/Display.h"

namespace platform::display::web {

class WebDisplay : public Display {
 public:
  WebDisplay();
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

 protected:
  void Show(const machine::Pc& pc) override;
  void ReadInput(machine::Pc& pc, Deadline deadline) override;
  void Tone(int hertz, int ticks) override;
  void FontChanged(const machine::Pc& pc, FontOrigin origin) override;
  void PageChanged(machine::Pc& pc, int page) override;
  void Close() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::display::web
