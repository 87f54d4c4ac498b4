#include "textui/EditFieldOptions.h"

#include <array>
#include <string_view>

#include "platform/text/AsciiCase.h"

namespace textui::edit_field {

FieldOptions DecodeFieldOptions(const std::string& options) {
  auto has = [&](char letter) {
    for (char c : options)
      if (platform::text::LowerAscii(c) == letter) return true;
    return false;
  };
  return {has('c'), has('i'), has('e'), has('s'), has('r'), has('p'), has('y'), has('l'), has('u')};
}

void ExpandMask(std::string& mask) {
  struct Shorthand {
    std::string_view code, characters;
  };
  constexpr auto kShorthands = std::to_array<Shorthand>({
      {"@N", "1234567890"},
      {"@L", "abcdefghijklmnopqrstuvwxyz"},
      {"@U", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
  });
  for (const Shorthand& shorthand : kShorthands) {
    const std::size_t at = mask.find(shorthand.code);
    if (at != std::string::npos) mask.replace(at, shorthand.code.size(), shorthand.characters);
  }
}

}  // namespace textui::edit_field
