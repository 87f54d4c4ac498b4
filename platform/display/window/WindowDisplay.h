// The display that shows the emulated VGA text screen in a window of its own.
//
// Every frame is drawn from the Pc's visible page and the adapter's font
// memory, so a font loaded with int 10h AX=1100h shows at once on every cell.
// Page 0 stays the user's terminal: text written there goes to standard output
// as plain UTF-8 (Display.h), and the window opens only when another page
// becomes visible (it hides again when page 0 comes back), with the adapter's
// start-up font in the font memory (Pc::LoadStartupFont; FatalError when it
// cannot be had). Keys typed into the window are stored into the Pc's
// keyboard ring as the BIOS would store them, and so is text that comes
// without a key press of its own (input methods, synthetic typing). Closing
// the window ends the program as a signal does, but as the user's own choice
// (Terminated with signal 0 from the next ReadInput). Tones play as square
// waves when an audio device opens, and are silence otherwise.
//
// Ownership and call order: the entry point creates the display, then the Pc
// on it. While the window is open, SIGTERM, SIGHUP, SIGINT and SIGQUIT end
// the run as closing the window does. Close (also run by the destructor)
// closes the window and SDL.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/Display.h"

namespace platform::display::window {

class WindowDisplay : public Display {
 public:
  WindowDisplay();
  ~WindowDisplay() override;
  WindowDisplay(const WindowDisplay&) = delete;
  WindowDisplay& operator=(const WindowDisplay&) = delete;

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

}  // namespace platform::display::window
