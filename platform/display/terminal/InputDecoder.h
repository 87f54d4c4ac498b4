// Turns what ncurses reads, characters and the keys it has recognised, into
// BIOS keys, the terminal's mouse reports into pointer reports, and its
// answers to the capability queries into TerminalAnswers
// (graphics/TerminalAnswers.h).
//
// An Esc that the next character follows at once is Alt with that character
// (letters and digits; before any other character it stays the Esc key). An
// escape sequence that neither the terminfo entry nor the known sequences
// name (Ctrl+Shift+Right, Alt+Up, Ctrl+F1 on some terminals, a paste mark) is
// dropped whole: ncurses hands it over byte by byte, and its Esc would reach
// the program as the Esc key (the quit question) and the rest as typed
// characters. A sequence runs from Esc [ (or the SS3 form Esc O) over
// parameter and intermediate bytes (20h..3Fh) to a final byte (40h..7Eh).
// Esc [ or Esc O with nothing behind them in the burst are the Alt keys they
// were typed as.
//
// Mouse reports (PointerReports.h: Esc [ < ... M or m, and the legacy Esc [ M
// with three bytes) go to the pointer sink, in order with the keys, and never
// become keys, damaged or not. A report the terminal wrote at once may still
// reach two reads: EndOfBurst with Hold::kPointerReport keeps a report begun
// (from Esc [ < or Esc [ M on) for the next burst; without it the end of a
// burst drops a report cut off.
//
// The terminal's answers about its modes (Esc [ ? mode ; state $ y) go to
// the mode sink.
//
// The terminal's answers to the capability queries are never keys, whenever
// they come: the kitty answer (an APC string, Esc _ ... Esc \ or BEL), DA1
// (Esc [ ? ... c), XTWINOPS (Esc [ ... t) and XTSMGRAPHICS (Esc [ ? ... S) go
// into Answers. A terminal may send an answer in pieces, so while answers are
// awaited (EndOfBurst with Hold::kAnswers) whatever a burst ends with stays
// for the next burst, a lone Esc included. A sequence is read only up to
// kLongestAnswer bytes: past that it is dropped to its end.
//
// Call order: SetPointerSink and SetModeSink, then Key and Character in the
// order read, EndOfBurst when nothing more is pending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/graphics/TerminalAnswers.h"
#include "platform/display/terminal/PointerReports.h"
#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

class InputDecoder {
 public:
  // What the end of a burst may leave for the next one: nothing, a mouse
  // report begun, or anything begun (answers are awaited).
  enum class Hold { kNothing, kPointerReport, kAnswers };

  // Where the mouse reports go, and the terminal's answers about its modes
  // (DECRQM); without a sink they are dropped.
  void SetPointerSink(std::function<void(const PointerReport&)> sink) { sink_ = std::move(sink); }
  void SetModeSink(std::function<void(const ModeReport&)> sink) { modeSink_ = std::move(sink); }

  // A key ncurses recognised from its sequence.
  void Key(keys::BiosKey key, std::vector<keys::BiosKey>& out);

  void Character(char32_t c, std::vector<keys::BiosKey>& out);

  // Settles what is held: a lone Esc is the Esc key, the start of a sequence
  // its Alt key, a sequence cut off after its parameters nothing; what the
  // hold keeps stays for the next burst.
  void EndOfBurst(std::vector<keys::BiosKey>& out, Hold hold = Hold::kNothing);

  // Whether anything is held for the next burst.
  bool Holding() const { return state_ != State::kPlain; }

  // Everything the terminal has answered so far (starting from `earlier`).
  void StartAnswers(const graphics::TerminalAnswers& earlier) { answers_ = earlier; }
  const graphics::TerminalAnswers& Answers() const { return answers_; }
  // How many answers have come through the decoder.
  int AnswerCount() const { return answerCount_; }

 private:
  enum class State { kPlain, kEscape, kSequence, kLegacyReport, kString, kStringEscape };

  bool InPointerReport() const;
  void Reset();
  void Collect(char32_t c);
  void SequenceCharacter(char32_t c, std::vector<keys::BiosKey>& out);
  void SequenceEnd(const std::string& body, char32_t final);
  void LegacyReportCharacter(char32_t c);
  void StringCharacter(char32_t c, std::vector<keys::BiosKey>& out);
  void FinishString();
  // Esc and then c, both read at once.
  void AltOrEscape(char32_t c, std::vector<keys::BiosKey>& out);

  State state_ = State::kPlain;
  char32_t introducer_ = 0;
  // The parameter and intermediate bytes of a sequence, or an APC's text, as
  // far as kLongestAnswer; past it the sequence runs to its end unread.
  std::string body_;
  bool overlong_ = false;
  std::u32string legacy_;  // the bytes of a legacy report so far
  std::function<void(const PointerReport&)> sink_;
  std::function<void(const ModeReport&)> modeSink_;
  graphics::TerminalAnswers answers_;
  int answerCount_ = 0;
};

}  // namespace platform::display::terminal
