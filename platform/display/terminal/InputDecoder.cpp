/*
 * Decodes terminal input one character at a time with a state machine, appending finished keys to
 * the caller's vector and passing other results to sinks or the stored answers. Character
 * dispatches on the state; the sequence, string and legacy-report handlers gather text and, at its
 * end, move it out and call Reset before acting on it. That order matters, because the follow-up
 * step may set a new state or feed a character back into Character. EndOfBurst settles whatever is
 * still held when input pauses.
 */
#include "platform/display/terminal/InputDecoder.h"

#include "platform/display/terminal/TypedKeys.h"

namespace platform::display::terminal {

namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kBell = 0x07;
constexpr keys::BiosKey kEscapeKey = keys::key::kEsc;

bool IsParameterOrIntermediate(char32_t c) {
  return c >= 0x20 && c <= 0x3F;
}
bool IsFinal(char32_t c) {
  return c >= 0x40 && c <= 0x7E;
}

}  // namespace

void InputDecoder::Key(keys::BiosKey key, std::vector<keys::BiosKey>& out) {
  // Settling the held start first keeps the output in typing order: an Esc read before this key is
  // pushed ahead of it.
  EndOfBurst(out);
  out.push_back(key);
}

bool InputDecoder::InPointerReport() const {
  return state_ == State::kLegacyReport ||
         (state_ == State::kSequence && introducer_ == U'[' && !body_.empty() && body_[0] == '<');
}

// Leaves introducer_ alone on purpose: SequenceCharacter and EndOfBurst still read it after
// resetting.
void InputDecoder::Reset() {
  state_ = State::kPlain;
  body_.clear();
  overlong_ = false;
  legacy_.clear();
}

void InputDecoder::Collect(char32_t c) {
  // Past the bound the text is cut, and a cut text is nothing. The first
  // byte always stays, so that a sequence with a body is known as one.
  if (body_.size() >= graphics::kLongestAnswer || c > 0x7F) {
    overlong_ = true;
  } else if (!overlong_) {
    body_ += static_cast<char>(c);
  }
}

void InputDecoder::Character(char32_t c, std::vector<keys::BiosKey>& out) {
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
      } else if (c == U'_') {
        state_ = State::kString;
      } else {
        state_ = State::kPlain;
        AltOrEscape(c, out);
      }
      return;
    case State::kSequence:
      SequenceCharacter(c, out);
      return;
    case State::kLegacyReport:
      LegacyReportCharacter(c);
      return;
    case State::kString:
    case State::kStringEscape:
      StringCharacter(c, out);
      return;
  }
}

// Example: Esc [ 1 ; 5 A collects "1;5", then A is final and goes to SequenceEnd with that body.
// After Esc O the sequence is consumed without any effect.
void InputDecoder::SequenceCharacter(char32_t c, std::vector<keys::BiosKey>& out) {
  if (IsParameterOrIntermediate(c)) {
    Collect(c);
    return;
  }
  std::string body = std::move(body_);
  bool whole = !overlong_;
  Reset();
  if (!IsFinal(c)) {
    // The state is plain again, so this nests only once; an Esc arriving here starts a new
    // sequence.
    Character(c, out);  // not a sequence after all: the character counts
    return;
  }
  // The final byte: the whole sequence goes; a report or an answer to where
  // it belongs.
  if (introducer_ == U'[' && whole) SequenceEnd(body, c);
}

void InputDecoder::SequenceEnd(const std::string& body, char32_t final) {
  // Only an empty body marks the legacy form; the M that ends an SGR report comes with parameters.
  if (body.empty() && final == U'M') {
    state_ = State::kLegacyReport;
  } else if (graphics::TakeCsiAnswer(answers_, body, static_cast<char>(final))) {
    ++answerCount_;
  } else if (auto report = SgrPointerReport(body, final); report && sink_) {
    sink_(*report);
  } else if (auto mode = DecModeReport(body, final); mode && modeSink_) {
    modeSink_(*mode);
  }
}

void InputDecoder::LegacyReportCharacter(char32_t c) {
  legacy_ += c;
  // Any three characters count as data here, even an Esc.
  if (legacy_.size() < 3) return;
  auto report = LegacyPointerReport(legacy_[0], legacy_[1], legacy_[2]);
  Reset();
  if (report && sink_) sink_(*report);
}

void InputDecoder::FinishString() {
  std::string body = std::move(body_);
  bool whole = !overlong_;
  Reset();
  if (whole && graphics::TakeApcAnswer(answers_, body)) ++answerCount_;
}

void InputDecoder::StringCharacter(char32_t c, std::vector<keys::BiosKey>& out) {
  if (state_ == State::kStringEscape) {
    if (c == U'\\') {
      FinishString();
      return;
    }
    // An Esc inside the string ends it; it starts what follows.
    Reset();
    // Example: in Esc _ x Esc [ the gathered x is discarded and the [ opens a new sequence.
    state_ = State::kEscape;
    Character(c, out);
    return;
  }
  if (c == kEscape) {
    state_ = State::kStringEscape;
  } else if (c == kBell) {
    FinishString();  // some terminals end their strings so
  } else {
    Collect(c);
  }
}

void InputDecoder::EndOfBurst(std::vector<keys::BiosKey>& out, Hold hold) {
  if (hold == Hold::kAnswers) return;  // any held start may be an answer's
  if (hold == Hold::kPointerReport && InPointerReport()) return;
  State held = state_;
  // Read before Reset clears both; overlong_ counts too, since a first character above 7Fh leaves
  // body_ empty.
  bool body = !body_.empty() || overlong_;
  Reset();
  if (held == State::kEscape) {
    out.push_back(kEscapeKey);
  } else if (held == State::kSequence && !body) {
    AltOrEscape(introducer_, out);
  } else if ((held == State::kString || held == State::kStringEscape) && !body) {
    AltOrEscape(U'_', out);
  }
}

// Expects the plain state, as c goes back through Character when it has no Alt key. So Esc Esc
// gives one Esc key and holds the second Esc as a new start.
void InputDecoder::AltOrEscape(char32_t c, std::vector<keys::BiosKey>& out) {
  if (auto alt = AltKeyFor(c)) {
    out.push_back(*alt);
    return;
  }
  out.push_back(kEscapeKey);
  Character(c, out);
}

}  // namespace platform::display::terminal
