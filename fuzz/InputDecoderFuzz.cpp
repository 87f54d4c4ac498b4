// The terminal's input decoder over any bursts of characters and recognised
// keys, mouse reports among them. Input bytes: FFh and two bytes is a key
// ncurses recognised (character, scan); FEh ends a burst; FCh ends a burst
// that may leave a mouse report begun for the next; FBh ends a burst while
// the terminal's answers are awaited (whatever is begun stays); FDh and
// three bytes is
// one character above the byte range (big-endian, held below U+110000); any
// other byte is that character.
//
// Invariants: no input makes the decoder give more than two keys per event
// (an Esc and the key after it) and one for the end of a burst; no more
// mouse reports than events, each a button, a wheel step and a place within
// what a report can say (from -1, a 0 sent by a terminal that counts pixels
// from 0, to five digits); and after the end of a burst without the hold
// nothing is held, so a character then decodes as it would on a fresh
// decoder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/display/terminal/InputDecoder.h"

namespace {

using platform::display::terminal::InputDecoder;
using platform::keys::BiosKey;

constexpr std::uint8_t kKeyMark = 0xFF, kEndMark = 0xFE, kWideMark = 0xFD, kHoldMark = 0xFC,
                       kAwaitMark = 0xFB;

// Feeds the events of the input; returns how many there were.
std::size_t Feed(const std::uint8_t* data, std::size_t size, InputDecoder& decoder,
                 std::vector<BiosKey>& out) {
  std::size_t events = 0;
  for (std::size_t i = 0; i < size; ++events) {
    std::uint8_t byte = data[i++];
    if (byte == kKeyMark && size - i >= 2) {
      decoder.Key(BiosKey{data[i], data[i + 1]}, out);
      i += 2;
    } else if (byte == kEndMark) {
      decoder.EndOfBurst(out);
    } else if (byte == kHoldMark) {
      decoder.EndOfBurst(out, InputDecoder::Hold::kPointerReport);
    } else if (byte == kAwaitMark) {
      decoder.EndOfBurst(out, InputDecoder::Hold::kAnswers);
    } else if (byte == kWideMark && size - i >= 3) {
      char32_t c = (char32_t{data[i]} << 16 | char32_t{data[i + 1]} << 8 | data[i + 2]) % 0x110000;
      decoder.Character(c, out);
      i += 3;
    } else {
      decoder.Character(byte, out);
    }
  }
  return events;
}

// What a decoder gives for one character alone in its burst.
std::vector<BiosKey> Alone(InputDecoder& decoder, char32_t c) {
  std::vector<BiosKey> out;
  decoder.Character(c, out);
  decoder.EndOfBurst(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputDecoder decoder;
  std::size_t reports = 0;
  decoder.SetPointerSink([&reports](const platform::display::terminal::PointerReport& r) {
    ++reports;
    fuzz::Check(r.x >= -1 && r.y >= -1 && r.x < 100000 && r.y < 100000, "a place a report can say");
    fuzz::Check(r.button >= 0 && r.button <= 3 && r.steps >= -1 && r.steps <= 1,
                "a button and a wheel step");
  });
  std::vector<BiosKey> out;
  std::size_t events = Feed(data, size, decoder, out);
  decoder.EndOfBurst(out);
  fuzz::Check(out.size() <= 2 * events + 1, "at most two keys per event");
  fuzz::Check(reports <= events, "at most one mouse report per event");
  fuzz::Check(!decoder.Holding(), "nothing held after the end of a burst");

  InputDecoder fresh;
  for (char32_t probe : {U'a', U'[', char32_t{0x1B}, U'\u010D'}) {
    fuzz::Check(Alone(decoder, probe) == Alone(fresh, probe),
                "nothing is held after the end of a burst");
  }
  return 0;
}
