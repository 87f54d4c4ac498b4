#include "platform/display/graphics/TerminalAnswers.h"

#include <charconv>
#include <vector>

namespace platform::display::graphics {

namespace {

constexpr char kEsc = '\x1b';

// Numbers of a CSI parameter list "a;b;c" (empty ones are 0).
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find(';', at);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    numbers.push_back(value);
    at = end + 1;
  }
  return numbers;
}

void TakeCsi(TerminalAnswers& answers, std::string_view body, char final) {
  if (final == 'c' && !body.empty() && body.front() == '?') {
    answers.deviceAttributes = true;
    std::vector<int> attributes = Parameters(body.substr(1));
    for (std::size_t i = 1; i < attributes.size(); ++i) {
      if (attributes[i] == 4) answers.sixel = true;
    }
  } else if (final == 't') {
    std::vector<int> numbers = Parameters(body);
    if (numbers.size() == 3 && numbers[0] == 4) {
      answers.areaHeight = numbers[1];
      answers.areaWidth = numbers[2];
    } else if (numbers.size() == 3 && numbers[0] == 6) {
      answers.cellHeight = numbers[1];
      answers.cellWidth = numbers[2];
    }
  }
}

void TakeApc(TerminalAnswers& answers, std::string_view body) {
  // "Gi=31;OK" (keys may come in any order and more of them).
  if (body.empty() || body.front() != 'G') return;
  std::size_t semicolon = body.find(';');
  if (semicolon == std::string_view::npos) return;
  std::string_view keys = body.substr(1, semicolon - 1);
  bool ours = ("," + std::string(keys) + ",").find(",i=31,") != std::string::npos;
  if (ours && body.substr(semicolon + 1) == "OK") answers.kittyGraphics = true;
}

}  // namespace

ReadAnswers ReadTerminalAnswers(ReadAnswers earlier, std::string_view bytes) {
  ReadAnswers result{
      .answers = earlier.answers, .typed = std::move(earlier.typed), .incomplete = {}};
  std::string text = std::move(earlier.incomplete);
  text.append(bytes);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != kEsc) {
      result.typed += text[at++];
      continue;
    }
    if (at + 1 >= text.size()) break;  // more may follow
    char kind = text[at + 1];
    if (kind == '[') {
      // CSI: parameters and intermediates, then a final byte 0x40..0x7E.
      std::size_t end = at + 2;
      while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7E)) ++end;
      if (end >= text.size()) break;
      char final = text[end];
      std::string_view body(text.data() + at + 2, end - at - 2);
      if (final == 'c' || final == 't') {
        TakeCsi(result.answers, body, final);
      } else {
        result.typed.append(text, at, end + 1 - at);  // a key's sequence
      }
      at = end + 1;
    } else if (kind == '_') {
      std::size_t end = text.find("\x1b\\", at + 2);
      if (end == std::string::npos) break;
      TakeApc(result.answers, std::string_view(text.data() + at + 2, end - at - 2));
      at = end + 2;
    } else {
      result.typed += text[at++];
    }
  }
  result.incomplete = text.substr(at);
  return result;
}

}  // namespace platform::display::graphics
