/*
 * Turns the option letters into flags, checks that the field has capacity and fits on its screen
 * row, and expands the mask's shorthands. The functions share no state and do not call one
 * another. The session's set-up expands the mask first, in place, then checks the room before it
 * takes the capacity from the text, and decodes the options last.
 */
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
  // The flags are filled by position, so this order must match the member order of FieldOptions.
  return {has('c'), has('i'), has('e'), has('s'), has('r'), has('p'), has('y'), has('l'), has('u')};
}

void RequireRoom(const platform::machine::Pc& pc, const EditFieldArgs& field) {
  if (field.text.empty()) pc.Fatal("EditField", "the field has no capacity (empty text)");
  if (field.width < 1)
    pc.Fatal("EditField", "width " + std::to_string(field.width) + " is below 1");
  // Console writes past column 80 would wrap onto the next row (and scroll
  // the page from row 25); the field and its trailing blanks stay on its row.
  using platform::machine::kScreenColumns;
  using platform::machine::kScreenRows;
  // Column 71 leaves 80 - 71 + 1 = 10 cells, so a width of 10 fits and 11 does not.
  if (field.row < 1 || field.row > kScreenRows || field.column < 1 ||
      field.width > kScreenColumns - field.column + 1)
    pc.Fatal("EditField", "a field of " + std::to_string(field.width) + " cells at row " +
                              std::to_string(field.row) + ", column " +
                              std::to_string(field.column) + " leaves its screen row");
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
    // The search is case-sensitive and runs once per shorthand: "@N@N" becomes the ten digits
    // followed by a literal "@N".
    const std::size_t at = mask.find(shorthand.code);
    if (at != std::string::npos) mask.replace(at, shorthand.code.size(), shorthand.characters);
  }
}

}  // namespace textui::edit_field
