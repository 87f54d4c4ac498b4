// A display without a screen, for tests and benchmarks.
//
// Keys come from a script; the clock is its own: as a real clock on a fast
// machine it stands still while the program works and moves on only while
// the program waits for it (a wait for the next tick ends on it at once);
// tones and the text written to page 0 are logged. The emulated video memory
// is inspected directly through the Pc.
//
// A scripted key is delivered only once the program has seen an empty ring
// and polls for a key, so that loops that drain typed-ahead keys do not eat
// the script. A burst delivers several keys at once (type-ahead). When the
// script is used up and the program waits for a key, ScriptEnded is thrown:
// the run ends cleanly.
//
// The script also holds what the pointer does (moves, button presses and
// releases, wheel steps), in order with the keys: each pointer event is
// delivered alone, as a key is, to the Pc's mouse driver. A program that
// reads the pointer (int 33h function 3) after every change sees every one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/PointerInput.h"
#include "platform/keys/BiosKey.h"
#include "platform/machine/MouseDriver.h"

namespace platform::display {

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay();

  struct ToneRecord {
    int hertz;
    int ticks;
  };

  // Queues one key (delivered alone) or a burst (delivered together).
  void AddKey(keys::BiosKey key) { script_.emplace_back(std::vector<keys::BiosKey>{key}); }
  void AddBurst(std::vector<keys::BiosKey> burst) { script_.emplace_back(std::move(burst)); }
  // Queues the characters of a CP852 text, one key each (scan byte 0).
  void AddText(std::string_view cp852);
  // Pointer events. Rows and columns are the toolkit's (row1 1..25,
  // column1 1..80), as the tests place everything on the screen; a path is
  // of cells (machine::ScreenCell, e.g. ScreenCell::FromRow1Column1); units
  // are the driver's (8 to a cell, from 0).
  using MouseButton = machine::MouseButton;
  void AddMouseMove(int row1, int column1);
  // (The driver keeps the pointer on whole cells: units within one cell are
  // that cell.)
  void AddMouseMoveUnits(int x, int y);
  void AddMousePress(MouseButton button = MouseButton::kLeft);
  // A press reported with its place, as terminals and windows report one:
  // the move and the press are one event.
  void AddMousePressAt(int row1, int column1, MouseButton button = MouseButton::kLeft);
  void AddMouseRelease(MouseButton button = MouseButton::kLeft);
  // Moves onto the cell, presses and releases: three events.
  void AddClick(int row1, int column1, MouseButton button = MouseButton::kLeft);
  // Moves onto the first cell, presses, moves onto each further cell in
  // turn, releases.
  void AddDrag(const std::vector<machine::ScreenCell>& path,
               MouseButton button = MouseButton::kLeft);
  // Positive steps turn the wheel toward the user (down), negative away.
  void AddWheel(int steps);
  // The clock moves on by ticks before the next scripted input, as a pause
  // of the user's would let it.
  void AddPause(std::uint32_t ticks) { script_.emplace_back(Pause{ticks}); }

  // Long runs take their keys from a source, called when the script is used
  // up; it gives false when it has no more keys.
  void SetKeySource(std::function<bool(keys::BiosKey&)> source) { source_ = std::move(source); }
  bool ScriptUsedUp() const { return script_.empty(); }
  std::size_t KeysLeft() const { return script_.size(); }

  // The clock's count: the ticks the program has waited for so far.
  std::uint32_t CurrentTicks() const { return TicksAt(now_); }
  // How often the clock was looked at.
  std::uint32_t TickReads() const { return clockLooks_; }

  const std::vector<ToneRecord>& Tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  // Long runs (benchmarks) count tones instead of keeping every one.
  void KeepTones(bool keep) { keepTones_ = keep; }
  std::size_t ToneCount() const { return toneCount_; }
  // Bytes written to page 0, with "\n" for line breaks.
  const std::string& Stream() const { return stream_; }
  const std::vector<std::uint8_t>& StreamAttributes() const { return streamAttributes_; }

 protected:
  void Show(const machine::Pc&) override {}
  // A scripted item when the program waits for input; the time until the
  // deadline passes when it waits for the clock.
  void ReadInput(machine::Pc& pc, Deadline deadline) override;
  void Tone(int hertz, int ticks) override;
  void FontChanged(const machine::Pc&, FontOrigin) override {}
  void PageChanged(machine::Pc&, int) override {}
  void Close() override {}
  // The program waits for the clock in this read (for a recording display).
  bool WaitsForTheClock(Deadline deadline) const;

 private:
  struct Pause {
    std::uint32_t ticks;
  };
  using ScriptItem = std::variant<std::vector<keys::BiosKey>, PointerEvent, Pause>;
  void Deliver(machine::Pc& pc, const ScriptItem& item);
  ClockReading LookAtTheClock();
  void Record(std::string_view cp852, std::uint8_t attribute, bool lineBreak);

  std::deque<ScriptItem> script_;
  std::function<bool(keys::BiosKey&)> source_;
  // Milliseconds since midnight on the display's own clock.
  std::int64_t now_ = 0;
  std::uint32_t clockLooks_ = 0;
  std::vector<ToneRecord> tones_;
  std::size_t toneCount_ = 0;
  bool keepTones_ = true;
  std::string stream_;
  std::vector<std::uint8_t> streamAttributes_;
};

}  // namespace platform::display
