// The one small interface between the emulated PC and whatever shows it.
//
// Ownership: a Display is created by the entry point (or a test) before the Pc
// and outlives it. The Pc calls the display; the display never keeps a pointer
// to the Pc between calls.
//
// Out go the emulated screen (read from the Pc's video memory), the cursor and
// the adapter's font memory; in come keys (stored into the Pc's keyboard ring
// with Pc::StoreKey) and the clock.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display {

class Display {
 public:
  virtual ~Display() = default;

  // Moves pending input into the keyboard ring (Pc::StoreKey). When
  // programWaits is true the program has already seen an empty ring and is
  // polling for a key: the display may block briefly (a few milliseconds) for
  // input, so that the program's polling loops cost no CPU.
  virtual void PumpInput(machine::Pc& pc, bool programWaits) = 0;

  // Shows the emulated state: called whenever the program reads the keyboard
  // or the clock. The display reads the visible page, cursor and font from pc.
  virtual void Present(const machine::Pc& pc) = 0;

  // The clock: timer ticks (about 18.2 per second) since midnight. When
  // sameAsLast is true the program read this very value before and waits for
  // it to change: a display may sleep until the next tick.
  virtual std::uint32_t Ticks(bool sameAsLast) = 0;

  // A tone of the given frequency for the given number of clock ticks.
  virtual void Tone(int hertz, int ticks) = 0;

  // Text written while page 0 (the user's own screen) is the active page.
  // cp852 holds the bytes; attribute is the colour (bg*16+fg, 80h = blink);
  // lineBreak tells that a line break follows the bytes.
  virtual void StreamText(std::string_view cp852, std::uint8_t attribute, bool lineBreak) = 0;

  // The adapter's font memory changed (int 10h AX=1100h): every cell now
  // shows the new glyph of its code.
  virtual void FontChanged(const machine::Pc& pc) = 0;

  // The visible page changed (0 gives the user's screen back). A display may
  // prepare the machine here for its first full screen (the window loads the
  // adapter's start-up font).
  virtual void VisiblePageChanged(machine::Pc& pc, int page) = 0;

  // Gives the user's terminal back as it was; called once at the end of every
  // run, also after a fatal error. Must be safe to call more than once.
  virtual void Shutdown() = 0;
};

}  // namespace platform::display
