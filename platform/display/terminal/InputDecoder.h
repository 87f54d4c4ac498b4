// Turns what ncurses reads, characters and the keys it has recognised, into
// BIOS keys, and the terminal's mouse reports into pointer reports.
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
// Call order: SetPointerSink and SetModeSink, then Key and Character in the order read,
// EndOfBurst when nothing more is pending.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/display/terminal/PointerReports.h"
#include "platform/display/terminal/TypedKeys.h"
#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

class InputDecoder {
 public:
  // What the end of a burst may leave for the next one.
  enum class Hold { kNothing, kPointerReport };

  // Where the mouse reports go, and the terminal's answers about its modes
  // (DECRQM); without a sink they are dropped.
  void SetPointerSink(std::function<void(const PointerReport&)> sink) { sink_ = std::move(sink); }
  void SetModeSink(std::function<void(const ModeReport&)> sink) { modeSink_ = std::move(sink); }

  // A key ncurses recognised from its sequence.
  void Key(keys::BiosKey key, std::vector<keys::BiosKey>& out) {
    EndOfBurst(out);
    out.push_back(key);
  }

  void Character(char32_t c, std::vector<keys::BiosKey>& out) {
    switch (state_) {
      case State::kPlain:
        if (c == kEscape) {
          state_ = State::kEscape;
        } else if (auto key = KeyForCharacter(c)) {
          out.push_back(*key);
        }
        return;
      case State::kEscape:
        if (c == U'[' || c == U'O') {
          state_ = State::kSequence;
          introducer_ = c;
          return;
        }
        state_ = State::kPlain;
        AltOrEscape(c, out);
        return;
      case State::kSequence:
        SequenceCharacter(c, out);
        return;
      case State::kLegacyReport:
        LegacyReportCharacter(c);
        return;
    }
  }

  // Settles what is held: a lone Esc is the Esc key, the start of a sequence
  // its Alt key, a sequence cut off after its parameters nothing. With
  // Hold::kPointerReport a mouse report begun stays for the next burst.
  void EndOfBurst(std::vector<keys::BiosKey>& out, Hold hold = Hold::kNothing) {
    if (hold == Hold::kPointerReport && InPointerReport()) return;
    State held = state_;
    bool body = !body_.empty();
    Reset();
    if (held == State::kEscape) {
      out.push_back(kEscapeKey);
    } else if (held == State::kSequence && !body) {
      AltOrEscape(introducer_, out);
    }
  }

  // Whether anything is held for the next burst.
  bool Holding() const { return state_ != State::kPlain; }

 private:
  enum class State { kPlain, kEscape, kSequence, kLegacyReport };
  static constexpr char32_t kEscape = 0x1B;
  static constexpr keys::BiosKey kEscapeKey = keys::key::kEsc;
  // Parameter text kept of a sequence: enough for any report or key.
  static constexpr std::size_t kLongestBody = 32;

  bool InPointerReport() const {
    return state_ == State::kLegacyReport ||
           (state_ == State::kSequence && introducer_ == U'[' && !body_.empty() && body_[0] == '<');
  }

  void Reset() {
    state_ = State::kPlain;
    body_.clear();
    legacy_.clear();
  }

  void SequenceCharacter(char32_t c, std::vector<keys::BiosKey>& out) {
    if (c >= 0x20 && c <= 0x3F) {
      // Past the bound the text is cut; a cut text is no report. The first
      // byte always stays, so that a sequence with a body is known as one.
      if (body_.size() < kLongestBody) body_ += static_cast<char>(c);
      return;
    }
    std::string body = std::move(body_);
    Reset();
    if (c < 0x40 || c > 0x7E) {
      Character(c, out);  // not a sequence after all: the character counts
      return;
    }
    // The final byte: the whole sequence goes; a mouse report to the sink.
    if (introducer_ != U'[') return;
    if (body.empty() && c == U'M') {
      state_ = State::kLegacyReport;
    } else if (auto report = SgrPointerReport(body, c); report && sink_) {
      sink_(*report);
    } else if (auto mode = DecModeReport(body, c); mode && modeSink_) {
      modeSink_(*mode);
    }
  }

  void LegacyReportCharacter(char32_t c) {
    legacy_ += c;
    if (legacy_.size() < 3) return;
    auto report = LegacyPointerReport(legacy_[0], legacy_[1], legacy_[2]);
    Reset();
    if (report && sink_) sink_(*report);
  }

  // Esc and then c, both read at once.
  void AltOrEscape(char32_t c, std::vector<keys::BiosKey>& out) {
    if (auto alt = AltKeyFor(c)) {
      out.push_back(*alt);
      return;
    }
    out.push_back(kEscapeKey);
    Character(c, out);
  }

  State state_ = State::kPlain;
  char32_t introducer_ = 0;
  std::string body_;       // parameter and intermediate bytes after the introducer
  std::u32string legacy_;  // the bytes of a legacy report so far
  std::function<void(const PointerReport&)> sink_;
  std::function<void(const ModeReport&)> modeSink_;
};

}  // namespace platform::display::terminal
