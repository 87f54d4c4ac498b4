#include "platform/display/terminal/TerminfoString.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <cstdint>

namespace platform::display::terminal {

namespace {

// The length of the padding mark at the start of text, or 0 when there is none.
std::size_t PaddingLength(std::string_view text) {
  if (!text.starts_with("$<")) return 0;
  std::size_t at = 2;
  bool digits = false;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    ++at;
    digits = true;
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  }
  while (at < text.size() && (text[at] == '*' || text[at] == '/')) ++at;
  return digits && at < text.size() && text[at] == '>' ? at + 1 : 0;
}

}  // namespace

std::string WithoutPadding(std::string_view capability) {
  std::string out;
  while (!capability.empty()) {
    if (std::size_t padding = PaddingLength(capability)) {
      capability.remove_prefix(padding);
      continue;
    }
    out += capability.front();
    capability.remove_prefix(1);
  }
  return out;
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives -1 for a name that is no string capability.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return WithoutPadding(value);
}

}  // namespace platform::display::terminal
