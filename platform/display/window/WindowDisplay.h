// The display that shows the emulated VGA text screen in a window of its own.
//
// Every frame is drawn from the Pc's visible page and the adapter's font
// memory, so a font loaded with int 10h AX=1100h shows at once on every cell.
// Page 0 stays the user's terminal: text written there goes to standard output
// as plain UTF-8, and the window opens only when another page becomes visible
// (it hides again when page 0 comes back). Keys typed into the window are
// stored into the Pc's keyboard ring as the BIOS would store them, and so is
// text that comes without a key press of its own (input methods, synthetic
// typing). Closing the window ends the program as a signal does, but as the
// user's own choice (Terminated with signal 0 from the next PumpInput or
// Ticks). Tones play as square waves when an audio device opens, and are
// silence otherwise. The clock is the host's, in BIOS ticks since midnight.
//
// Ownership and call order: the entry point creates the display, then the Pc
// on it. The start-up font (see StartupFont.h) goes into the Pc's font memory
// when the window is first needed (a page other than 0 becomes visible, or
// the first PumpInput); Attach(pc) loads it at once. While the window is
// open, SIGTERM, SIGHUP, SIGINT and SIGQUIT end the run as closing the window does. Shutdown (also
// run by the destructor) closes the window and SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/StartupFont.h"

namespace platform::display::window {

class WindowDisplay : public Display {
 public:
  // The start-up font comes from ZNAKOPIS_ROMFONT or the system's console fonts.
  WindowDisplay();
  explicit WindowDisplay(StartupFontSources fontSources);
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

  // Loads the start-up font into the Pc (once); FatalError when there is none.
  void Attach(machine::Pc& pc);

  void PumpInput(machine::Pc& pc, bool programWaits) override;
  void Present(const machine::Pc& pc) override;
  std::uint32_t Ticks(bool sameAsLast) override;
  void Tone(int hertz, int ticks) override;
  void StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) override;
  void FontChanged(const machine::Pc& pc) override;
  void VisiblePageChanged(machine::Pc& pc, int page) override;
  void Shutdown() override;

  // --- for tests and diagnostics -------------------------------------------
  bool WindowShown() const;
  // SDL's id of the window, 0 before it first opens.
  std::uint32_t WindowId() const;
  // Frames drawn into the window so far.
  std::uint64_t FramesDrawn() const;
  // Redraws the last frame and reads back the 720x400 picture the window
  // shows (0xAARRGGBB); empty when no window is shown.
  std::vector<std::uint32_t> ReadBackPicture();
  bool AudioOpen() const;
  std::uint32_t QueuedAudioBytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::display::window
