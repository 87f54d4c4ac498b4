// The keys of the editor fuzz target: each input byte picks one, by its value
// modulo the table's size. They move in the grid and along the codes, draw,
// transform, copy and paste the glyph under edit, browse the character strip,
// open the help and ask to quit; none of them reaches the menu bar, whose
// commands rightly change other glyphs (copy) or other fonts (open, new).
#pragma once

#include <array>
#include <cstdint>

#include "platform/keys/BiosKey.h"

namespace fuzz {

namespace editor_key = platform::keys::key;

inline constexpr auto kEditorKeys = std::to_array<platform::keys::BiosKey>(
    {// In the grid.
     editor_key::kUp, editor_key::kDown, editor_key::kLeft, editor_key::kRight, editor_key::kHome,
     editor_key::kEnd, editor_key::kPgUp, editor_key::kPgDn,
     // Drawing.
     editor_key::kSpace, editor_key::kEnter, editor_key::kBackspace, editor_key::Char('1'),
     editor_key::Char('0'),
     // Along the codes.
     editor_key::kCtrlLeft, editor_key::kCtrlRight, editor_key::kCtrlUp, editor_key::kCtrlDown,
     // Transformations, copy and paste, revert, clear.
     editor_key::Ctrl('I'), editor_key::Ctrl('X'), editor_key::Ctrl('Y'), editor_key::Ctrl('R'),
     editor_key::Ctrl('U'), editor_key::Ctrl('C'), editor_key::Ctrl('V'), editor_key::kCtrlHome,
     editor_key::kCtrlEnd, editor_key::kCtrlPgUp, editor_key::kCtrlPgDn,
     // The strip, the help, the quit question and its answers, and keys that
     // mean nothing in the grid.
     editor_key::kF9, editor_key::kF1, editor_key::kEsc, editor_key::Char('A'),
     editor_key::Char('N'), editor_key::kTab, editor_key::kIns, editor_key::kDel,
     editor_key::Char('z'), editor_key::Char(0xFF)});
static_assert(kEditorKeys.size() == 38, "the editor fuzz target's keys");

// The input byte that picks key number `index`.
constexpr std::uint8_t EditorKeyByte(std::size_t index) {
  return static_cast<std::uint8_t>(index);
}

}  // namespace fuzz
