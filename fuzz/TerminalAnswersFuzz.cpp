// The terminal's answers to the capability queries, as the probe and the
// keyboard read them. Input bytes: what the terminal sends; FEh ends one
// read while answers are awaited (the rest may follow in the next).
//
// Invariants: whatever the terminal sends, every size it states is within
// kLargestAnswerNumber, what is held for the next read stays within
// kLongestAnswer, and the picture laid out for its cells is no larger than a
// real display (kLargestPixelSide, kLargestScale) with no sixel piece above
// the limit. And no answer byte is ever a key: the answers it stated, sent
// again in pieces cut where the input says, give no key and read the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/display/graphics/PictureUpdates.h"
#include "platform/display/graphics/TerminalAnswers.h"
#include "platform/display/terminal/InputDecoder.h"

namespace {

using platform::display::graphics::kLargestAnswerNumber;
using platform::display::graphics::kLongestAnswer;
using platform::display::graphics::TerminalAnswers;
using platform::display::terminal::InputDecoder;
using platform::keys::BiosKey;

constexpr char kEndOfRead = '\xFE';

bool Within(int value) {
  return value >= 0 && value <= kLargestAnswerNumber;
}

void CheckBounded(const TerminalAnswers& a) {
  for (int value :
       {a.areaWidth, a.areaHeight, a.cellWidth, a.cellHeight, a.sixelMaxWidth, a.sixelMaxHeight}) {
    fuzz::Check(Within(value), "every stated size within the bound");
  }
}

// The answers a terminal sends to say `a`, in the order it answers.
std::string AnswerBytes(const TerminalAnswers& a) {
  std::string out;
  if (a.kittyGraphics) out += "\x1b_Gi=31;OK\x1b\\";
  auto pair = [](int first, int second) {
    return std::to_string(first) + ';' + std::to_string(second);
  };
  if (a.areaWidth > 0) out += "\x1b[4;" + pair(a.areaHeight, a.areaWidth) + 't';
  if (a.cellWidth > 0) out += "\x1b[6;" + pair(a.cellHeight, a.cellWidth) + 't';
  if (a.sixelMaxWidth > 0) out += "\x1b[?2;0;" + pair(a.sixelMaxWidth, a.sixelMaxHeight) + 'S';
  if (a.deviceAttributes) out += a.sixel ? "\x1b[?62;4c" : "\x1b[?62c";
  return out;
}

// The picture on a terminal of those cells, columns and rows from the input.
void CheckLayout(const TerminalAnswers& a, int columns, int rows) {
  using namespace platform::display::graphics;
  TerminalGeometry terminal{
      .columns = columns, .rows = rows, .cellWidth = a.cellWidth, .cellHeight = a.cellHeight};
  if (auto placement = FitPicture(720, 400, terminal)) {
    fuzz::Check(
        terminal.PixelWidth() <= kLargestPixelSide && terminal.PixelHeight() <= kLargestPixelSide,
        "a picture only on a real display's pixels");
    fuzz::Check(placement->scale >= 1 && placement->scale <= kLargestScale, "a bounded scale");
  }
  SixelLimit limit{.width = a.sixelMaxWidth, .height = a.sixelMaxHeight};
  CellPiece piece = LargestSixelPiece(terminal, limit);
  fuzz::Check(piece.width <= limit.width && piece.height <= limit.height,
              "no sixel piece above the limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> reads;
  for (std::size_t at = 0; at <= input.size();) {
    std::size_t end = std::min(input.find(kEndOfRead, at), input.size());
    reads.push_back(input.substr(at, end - at));
    at = end + 1;
  }

  // The probe's reading.
  platform::display::graphics::ReadAnswers probe;
  for (std::string_view read : reads) {
    probe = ReadTerminalAnswers(std::move(probe), read);
    fuzz::Check(probe.incomplete.size() <= kLongestAnswer, "a bounded held answer");
    CheckBounded(probe.answers);
  }

  // The keyboard's.
  InputDecoder decoder;
  std::vector<BiosKey> keys;
  for (std::string_view read : reads) {
    for (char c : read) decoder.Character(static_cast<unsigned char>(c), keys);
    decoder.EndOfBurst(keys, InputDecoder::Hold::kAnswers);
  }
  decoder.EndOfBurst(keys);
  fuzz::Check(!decoder.Holding(), "nothing held once answers are no longer awaited");
  fuzz::Check(keys.size() <= 2 * input.size() + 1, "at most two keys per byte");
  CheckBounded(decoder.Answers());

  // What the terminal stated, said again in pieces: never a key.
  const TerminalAnswers stated = decoder.Answers();
  const std::string again = AnswerBytes(stated);
  InputDecoder fresh;
  std::vector<BiosKey> none;
  std::size_t at = 0;
  for (std::size_t cut = 0; at < again.size(); ++cut) {
    std::size_t length = 1 + (cut < size ? data[cut] % 8 : again.size());
    for (char c : std::string_view(again).substr(at, length)) {
      fresh.Character(static_cast<unsigned char>(c), none);
    }
    fresh.EndOfBurst(none, InputDecoder::Hold::kAnswers);
    at += length;
  }
  fuzz::Check(none.empty(), "no answer byte is a key");
  fuzz::Check(!fresh.Holding(), "whole answers leave nothing held");
  fuzz::Check(fresh.Answers() == stated, "answers read again read the same");

  int columns = size > 0 ? data[0] * 4 : 80;
  int rows = size > 1 ? data[1] : 25;
  CheckLayout(stated, columns, rows);
  CheckLayout(probe.answers, columns, rows);
  return 0;
}
