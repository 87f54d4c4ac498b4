// Turns what ncurses reads in one burst, characters and the keys it has
// recognised, into BIOS keys.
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
// One decoder serves one burst: Key and Character in the order read, then
// EndOfBurst.
#pragma once

#include <vector>

#include "platform/display/terminal/TypedKeys.h"
#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

class InputDecoder {
 public:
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
        if (c >= 0x20 && c <= 0x3F) {
          sequenceBody_ = true;
          return;
        }
        state_ = State::kPlain;
        sequenceBody_ = false;
        if (c >= 0x40 && c <= 0x7E) return;  // the final byte: the whole sequence goes
        Character(c, out);                   // not a sequence after all: the character counts
        return;
    }
  }

  // Settles what is held: a lone Esc is the Esc key, the start of a sequence
  // its Alt key, a sequence cut off after its parameters nothing.
  void EndOfBurst(std::vector<keys::BiosKey>& out) {
    State held = state_;
    bool body = sequenceBody_;
    state_ = State::kPlain;
    sequenceBody_ = false;
    if (held == State::kEscape) {
      out.push_back(kEscapeKey);
    } else if (held == State::kSequence && !body) {
      AltOrEscape(introducer_, out);
    }
  }

 private:
  enum class State { kPlain, kEscape, kSequence };
  static constexpr char32_t kEscape = 0x1B;
  static constexpr keys::BiosKey kEscapeKey = keys::key::kEsc;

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
  bool sequenceBody_ = false;  // parameter or intermediate bytes came after the introducer
};

}  // namespace platform::display::terminal
