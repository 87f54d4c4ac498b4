// The keyboard of the full-screen terminal, read through ncurses.
//
// Teach runs once ncurses has the terminal: keypad mode, a 40 ms wait for the
// rest of an escape sequence (so that a lone Esc is answered within 50 ms, not
// after ncurses' default second), and every sequence of kKeySequences either mapped
// from the key code the terminfo entry gives it or taught with define_key.
// Read then turns pending input into BIOS keys and resize notes, in order
// (InputDecoder.h: Alt, and escape sequences no table knows); on a Linux
// virtual console it gives the cursor and editing keys their Ctrl forms while
// Ctrl is held (LinuxConsoleKeys.h).
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "platform/display/graphics/TerminalAnswers.h"
#include "platform/display/terminal/InputDecoder.h"
#include "platform/display/terminal/PointerReports.h"
#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

struct TerminalInput {
  // kHangUp: the terminal is gone (end of input on it), so no key can come.
  // kPointer: a mouse report (pointer); kMode: the terminal's answer about
  // one of its modes (mode); kAnswer: the terminal answered a capability
  // query (CursesKeyboard::Answers).
  enum class Kind { kKey, kResize, kHangUp, kPointer, kMode, kAnswer };
  Kind kind = Kind::kKey;
  keys::BiosKey key{};
  PointerReport pointer{};
  ModeReport mode{};
};

// The BIOS key of one of ncurses' standard key codes (KEY_UP, KEY_F(1), ...),
// or nothing for a key the program has no use for.
std::optional<keys::BiosKey> KeyForCursesCode(int code);

class CursesKeyboard {
 public:
  // The wait ncurses allows between the bytes of one escape sequence. The
  // bytes of one key come together, so this only delays a lone Esc; it leaves
  // room within 50 ms for handling the key.
  static constexpr int kEscapeDelayMs = 40;

  // The bytes of one mouse report follow each other closely; a report cut
  // off longer than this is dropped.
  static constexpr int kReportPieceGapMs = 100;
  // The pieces of one answer follow each other closely too; while answers
  // are awaited, a piece held longer without the next is settled as keys.
  static constexpr int kAnswerPieceGapMs = 500;

  // Sets up the keyboard on the current ncurses screen. ncurses is left no
  // mouse sequence of its own: the reports come to the decoder as bytes.
  void Teach();

  // The capability queries are out, and the terminal has answered `earlier`
  // so far: until DA1 comes, or at the latest `until`, an answer's start at
  // the end of a read is held for the rest (InputDecoder.h). Answers that
  // come later still never become keys when they come whole.
  void AwaitAnswers(const graphics::TerminalAnswers& earlier,
                    std::chrono::steady_clock::time_point until);

  // Everything the terminal has answered (after a kAnswer input: more).
  const graphics::TerminalAnswers& Answers() const { return decoder_.Answers(); }

  // The most characters and keys one Read takes: a terminal that never stops
  // sending (a flood of reports, an endless paste) cannot make one read grow
  // without bound; the rest waits for the next Read.
  static constexpr int kMostPerRead = 1024;

  // The pending input, up to kMostPerRead characters and keys. With
  // waitMs > 0 and nothing pending, waits up to that long for the first byte
  // (a signal ends the wait early). A terminal that has gone away gives a
  // kHangUp. A read cut off at the bound settles nothing it holds (a lone
  // Esc, a sequence begun): the burst goes on in the next Read.
  std::vector<TerminalInput> Read(int waitMs);

 private:
  std::optional<keys::BiosKey> KeyForCode(int code) const;
  InputDecoder::Hold HoldAtEndOfBurst() const;
  // waitMs, or less while something is held: the wait ends when the held
  // piece's gap has passed, so that it is settled on time.
  int WaitWhileHolding(int waitMs) const;

  // True when a wait that ended early and empty did so because the terminal
  // is gone; a few in a row are needed, since a signal ends a wait early too.
  bool HungUp(int waitMs, double waitedMs);
  // HungUp for a wait of waitMs begun at `started`; false for no wait.
  bool HungUpSince(int waitMs, std::chrono::steady_clock::time_point started);

  // Key codes of the known sequences: terminfo's own or taught ones.
  std::map<int, keys::BiosKey> sequenceCodes_;
  int emptyEarlyReturns_ = 0;
  // Kept from read to read, for a mouse report or an answer that two reads
  // split.
  InputDecoder decoder_;
  std::chrono::steady_clock::time_point awaitAnswersUntil_{};
  std::chrono::steady_clock::time_point lastCharacter_{};
  // Standard input is a Linux virtual console: Ctrl is read from it (LinuxConsoleKeys.h).
  bool linuxConsole_ = false;
};

}  // namespace platform::display::terminal
