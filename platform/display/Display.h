// The contract between the emulated PC and whatever shows it, and the one
// layer of the machine's rules that every display shares.
//
// A display does only what it alone can do, in six virtual functions, which
// only this class calls:
//   Show         draws the Pc's visible page (its cells, the cursor, the
//                font memory), in the blink phase of now (Blink) where the
//                display draws the blink itself;
//   ReadInput    moves the input that has come into the Pc (keys into its
//                ring with Pc::StoreKey, the pointer into its mouse driver,
//                PointerInput.h) and, when none has come, waits for it until
//                the deadline, in its own way (poll on the terminal, the X
//                connection for the window, the browser's sleep); nothing is
//                waited when the deadline has passed. A display ends the run
//                from here when it is asked to end (Errors.h: Terminated);
//   Tone         sounds a tone of the given frequency for so many clock ticks;
//   FontChanged  hears that the font memory changed: every cell now shows the
//                new glyph of its code;
//   PageChanged  hears that the visible page changed (0 gives the user's own
//                screen back);
//   Close        gives the user's screen back as it was, at the end of every
//                run (also after a fatal error); safe to call more than once.
// A function whose library fails while the program runs (an encoder, SDL,
// the console's font calls) throws machine::DisplayFailure with what failed
// and the library's reason: the editor stores its glyph, the run ends.
//
// Everything else is this class's own and not virtual, the same for every
// display: the machine's side, which the Pc, its console and the entry point
// call, holding the machine's rules once:
//   - the BIOS clock (BiosClock.h): ClockTicks, and WaitForNextTick, which
//     waits in ReadInput with the next tick as the deadline;
//   - the idle wait: a program that waits for input waits in ReadInput until
//     input comes or the next blink (only while the blink shows: see
//     NoteBlinkShown), and also the next tick when it has read
//     the clock since it last waited (it watches the clock while it waits: a
//     timeout, an animation between looks at the keyboard); otherwise
//     LetInputIn only looks. The count is worked out from the clock whenever
//     it is read, so a wait that sleeps through ticks loses none;
//   - the blink of the cursor and of blinking characters (VgaTiming.h),
//     timed from the display's first look at the clock (Blink);
//   - page 0 as the program's standard output (UserScreenStream.h).
// The fifth rule is the Pc's, since it loads the font memory: the adapter's
// start-up font goes in once, when a display that shows the font memory asks
// for it as its first full screen starts (Pc::LoadStartupFont).
//
// So a new display is a class that implements the six functions; when it is
// made it says whether standard output takes colours, and while its full
// screen hides the user's screen it says so too (UserScreen().Hide).
//
// Ownership and call order: the entry point (or a test) makes the display,
// then the Pc on it; the Pc calls the machine's side while the program runs;
// the entry point calls End once the run is over, after the Pc is gone. The
// display never keeps a pointer to the Pc between calls.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/display/BiosClock.h"
#include "platform/display/UserScreenStream.h"
#include "platform/display/VgaTiming.h"

namespace platform::machine {
class Pc;
}  // namespace platform::machine

namespace platform::display {

// Who filled the font memory: the program (int 10h AX=1100h), or the Pc with
// the adapter's start-up font.
enum class FontOrigin { kProgram, kStartupFont };

class Display;

// The whole milliseconds a display's wait lasts from `now` to the deadline:
// rounded up, so that the wait never ends before it (a wait that ended a
// little early would find the deadline still ahead and look again and again
// until it passed); 0 once it has passed.
int MillisecondsToWait(
    std::chrono::steady_clock::time_point deadline,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

class Display {
 public:
  // A moment on the steady clock that a wait for input ends at.
  using Deadline = std::chrono::steady_clock::time_point;

  virtual ~Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // --- the machine's side ---------------------------------------------------
  // Shows the emulated state; called whenever the program reads the keyboard
  // or the clock.
  void Present(const machine::Pc& pc);
  // Lets the input that has come into the Pc. programWaits: the program has
  // found the ring empty again and again and polls for a key, so the idle
  // wait is waited.
  void LetInputIn(machine::Pc& pc, bool programWaits);
  // The BIOS count now: timer ticks (about 18.2 a second) since midnight.
  // The program's next wait for input then ends at the next tick too.
  std::uint32_t ClockTicks();
  // Waits until the count has moved on (reading input meanwhile) and gives it.
  std::uint32_t WaitForNextTick(machine::Pc& pc);
  void Sound(int hertz, int ticks) { Tone(hertz, ticks); }
  // Text written while page 0 is the active page: the CP852 bytes, their
  // colour (bg*16+fg, 80h = blink), and whether a line break follows.
  void WriteUserScreen(std::string_view cp852, std::uint8_t attribute, bool lineBreak) {
    userScreen_.Write(cp852, attribute, lineBreak);
  }
  void FontLoaded(const machine::Pc& pc, FontOrigin origin) { FontChanged(pc, origin); }
  void PageShown(machine::Pc& pc, int page) { PageChanged(pc, page); }
  // The end of the run: the user's screen back, and what page 0 held on it.
  void End();

 protected:
  // Time comes from the host's clock, or from a test's own.
  explicit Display(ClockSource clock = ReadHostClock);

  // --- the contract (see above) ---------------------------------------------
  virtual void Show(const machine::Pc& pc) = 0;
  virtual void ReadInput(machine::Pc& pc, Deadline deadline) = 0;
  virtual void Tone(int hertz, int ticks) = 0;
  virtual void FontChanged(const machine::Pc& pc, FontOrigin origin) = 0;
  virtual void PageChanged(machine::Pc& pc, int page) = 0;
  virtual void Close() = 0;

  // --- what a display may use -----------------------------------------------
  // The program waits for input in the ReadInput under way (and not for the
  // clock): what a display holds back may be let in (PendingInput::Deliver).
  bool ProgramWaitsForInput() const { return programWaits_; }
  // Page 0's stream: its colours, whether the full screen hides it now.
  UserScreenStream& UserScreen() { return userScreen_; }
  ClockReading Now() const { return clock_(); }
  // The phase of the cursor's and the characters' blink now, for a display
  // that draws the blink itself (the pixel pictures; a text terminal blinks
  // on its own). Read only when drawing: a look at the keyboard needs none.
  BlinkPhase Blink();
  // Whether the picture just shown changes with the blink (a cursor or a
  // blinking character on it), told by a display that draws the blink at
  // each Show: a program waiting for a key wakes it for the blink only while
  // it does. A display that never tells is woken at every change of the
  // blink.
  void NoteBlinkShown(bool shown) { blinkShown_ = shown; }

 private:
  // The next change of the blink while it shows (else no end), or the next
  // tick when that is first and the program has read the clock since its
  // last wait for input.
  Deadline IdleDeadline(const ClockReading& now);

  // Time 0 of the blink: the first look at the clock (not in the
  // constructor: a test's clock may be its display's own member).
  std::chrono::steady_clock::time_point BlinkStart(const ClockReading& now);

  ClockSource clock_;
  std::optional<std::chrono::steady_clock::time_point> blinkStart_;
  UserScreenStream userScreen_;
  bool programWaits_ = false;
  bool clockReadSinceWait_ = false;
  bool blinkShown_ = true;
};

}  // namespace platform::display
