#include "platform/display/graphics/TerminalAnswers.h"

#include <array>
#include <charconv>

namespace platform::display::graphics {

namespace {

constexpr char kEsc = '\x1b';
// More keys than anyone types during the probe: the rest of a flood goes.
constexpr std::size_t kMostTypedBytes = 4096;
// More parameters than any answer has are not looked at.
constexpr std::size_t kMostParameters = 16;

struct Parameters {
  std::array<int, kMostParameters> values{};
  std::size_t count = 0;
};

// Numbers of a CSI parameter list "a;b;c" (empty ones are 0, ones that are
// no number or beyond kLargestAnswerNumber -1).
Parameters ParametersOf(std::string_view text) {
  Parameters numbers;
  std::size_t at = 0;
  while (at <= text.size() && numbers.count < kMostParameters) {
    std::size_t end = text.find(';', at);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    if (end > at) {
      auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
      if (error != std::errc() || stop != text.data() + end || value < 0 ||
          value > kLargestAnswerNumber) {
        value = -1;
      }
    }
    numbers.values[numbers.count++] = value;
    at = end + 1;
  }
  return numbers;
}

// A pair of sizes is taken only when both are real sizes.
void TakeSize(int width, int height, int& toWidth, int& toHeight) {
  if (width > 0 && height > 0) {
    toWidth = width;
    toHeight = height;
  }
}

void Type(ReadAnswers& read, std::string_view key) {
  if (read.typed.size() + key.size() <= kMostTypedBytes) read.typed += key;
}

}  // namespace

bool TakeCsiAnswer(TerminalAnswers& answers, std::string_view body, char final) {
  if (body.empty() || !IsAnswerCsi(body.front(), final)) return false;
  bool privateForm = body.front() == '?';
  Parameters numbers = ParametersOf(privateForm ? body.substr(1) : body);
  const auto& n = numbers.values;
  if (final == 'c') {
    answers.deviceAttributes = true;
    for (std::size_t i = 1; i < numbers.count; ++i) {
      if (n[i] == 4) answers.sixel = true;
    }
  } else if (final == 'S') {
    // Item 2 (sixel geometry), status 0 (success), width, height.
    if (numbers.count == 4 && n[0] == 2 && n[1] == 0) {
      TakeSize(n[2], n[3], answers.sixelMaxWidth, answers.sixelMaxHeight);
    }
  } else if (numbers.count == 3 && n[0] == 4) {
    TakeSize(n[2], n[1], answers.areaWidth, answers.areaHeight);
  } else if (numbers.count == 3 && n[0] == 6) {
    TakeSize(n[2], n[1], answers.cellWidth, answers.cellHeight);
  }
  return true;
}

bool TakeApcAnswer(TerminalAnswers& answers, std::string_view body) {
  // "Gi=31;OK" (keys may come in any order and more of them).
  if (body.empty() || body.front() != 'G') return false;
  std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return true;
  std::string keys = "," + std::string(body.substr(1, semicolon - 1)) + ",";
  bool ours = keys.find(",i=31,") != std::string::npos;
  if (ours && body.substr(semicolon + 1) == "OK") answers.kittyGraphics = true;
  return true;
}

ReadAnswers ReadTerminalAnswers(ReadAnswers earlier, std::string_view bytes) {
  ReadAnswers result{
      .answers = earlier.answers, .typed = std::move(earlier.typed), .incomplete = {}};
  std::string text = std::move(earlier.incomplete);
  text.append(bytes);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != kEsc) {
      Type(result, text.substr(at++, 1));
      continue;
    }
    if (at + 1 >= text.size()) break;  // more may follow
    char kind = text[at + 1];
    if (kind == '[') {
      // CSI: parameters and intermediates, then a final byte 0x40..0x7E.
      std::size_t end = at + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      if (end >= text.size()) break;
      std::string_view body(text.data() + at + 2, end - at - 2);
      if (!TakeCsiAnswer(result.answers, body, text[end])) {
        Type(result, text.substr(at, end + 1 - at));  // a key's sequence
      }
      at = end + 1;
    } else if (kind == '_') {
      std::size_t end = text.find("\x1b\\", at + 2);
      if (end == std::string::npos) break;
      TakeApcAnswer(result.answers, std::string_view(text.data() + at + 2, end - at - 2));
      at = end + 2;
    } else {
      Type(result, text.substr(at++, 1));
    }
  }
  // An answer longer than any real one is no answer: it goes.
  if (text.size() - at <= kLongestAnswer) result.incomplete = text.substr(at);
  return result;
}

}  // namespace platform::display::graphics
