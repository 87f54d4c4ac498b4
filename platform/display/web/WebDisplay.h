// The display that shows the emulated VGA text screen on a web page's canvas.
//
// Every frame is drawn from the Pc's visible page and the adapter's font
// memory, pixel for pixel the window's picture (ScreenRenderer.h), and only
// when it, or the blink as far as it shows, changed. Keys come from the
// page's KeyboardEvent.code through the key table the window uses
// (KeyTranslation.h), the pointer through the picture's scale into the
// mouse driver, tones go to Web Audio. The page being hidden or closed ends
// the run as a termination signal does (the glyph under edit is stored).
// Page 0's text goes to standard output, which is the browser's console.
//
// Ownership and call order: the entry point creates the display, then the
// Pc on it; the start-up font goes into the Pc's font memory when the
// screen is first needed (a page other than 0, or the first PumpInput).
// Every wait of the program (PumpInput with programWaits, a clock read
// that waits for the next tick) yields to the browser and writes changed
// files through to its storage first.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/Display.h"
#include "platform/display/StartupFont.h"

namespace platform::display::web {

class WebDisplay : public Display {
 public:
  explicit WebDisplay(StartupFontSources fontSources);
  ~WebDisplay() override;
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  void PumpInput(machine::Pc& pc, bool programWaits) override;
  void Present(const machine::Pc& pc) override;
  std::uint32_t Ticks(bool sameAsLast) override;
  void Tone(int hertz, int ticks) override;
  void StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) override;
  void FontChanged(const machine::Pc& pc) override;
  void VisiblePageChanged(machine::Pc& pc, int page) override;
  void Shutdown() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::display::web
