// The escape sequences terminals send for the keys the program knows, and the
// BIOS key each one stands for.
//
// The table covers xterm and its descendants (VTE, kitty, tmux, screen with
// xterm keys), the rxvt forms and the Linux console. At start the keyboard
// asks ncurses about every sequence: one that the terminfo entry already knows
// is mapped from the key code ncurses returns for it, one that it lacks is
// taught to ncurses with define_key. So a terminal whose entry misses, say,
// Ctrl+Up still delivers it.
//
// Shifted cursor keys arrive as the plain keys (the BIOS gives the same codes
// with NumLock off); Ctrl+Up and Ctrl+Down exist only on the enhanced keyboard
// and carry the grey-block character E0h.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

struct KeySequence {
  std::string_view bytes;
  keys::BiosKey key;
};

inline constexpr auto kKeySequences = std::to_array<KeySequence>({
    // Cursor block, normal and application mode (CSI and SS3).
    {"\x1b[A", keys::Extended(keys::scan::kUp)},
    {"\x1bOA", keys::Extended(keys::scan::kUp)},
    {"\x1b[B", keys::Extended(keys::scan::kDown)},
    {"\x1bOB", keys::Extended(keys::scan::kDown)},
    {"\x1b[C", keys::Extended(keys::scan::kRight)},
    {"\x1bOC", keys::Extended(keys::scan::kRight)},
    {"\x1b[D", keys::Extended(keys::scan::kLeft)},
    {"\x1bOD", keys::Extended(keys::scan::kLeft)},
    {"\x1b[H", keys::Extended(keys::scan::kHome)},
    {"\x1bOH", keys::Extended(keys::scan::kHome)},
    {"\x1b[F", keys::Extended(keys::scan::kEnd)},
    {"\x1bOF", keys::Extended(keys::scan::kEnd)},
    // Editing block, VT220 style (xterm, Linux console, screen, rxvt).
    {"\x1b[1~", keys::Extended(keys::scan::kHome)},
    {"\x1b[7~", keys::Extended(keys::scan::kHome)},
    {"\x1b[4~", keys::Extended(keys::scan::kEnd)},
    {"\x1b[8~", keys::Extended(keys::scan::kEnd)},
    {"\x1b[2~", keys::Extended(keys::scan::kIns)},
    {"\x1b[3~", keys::Extended(keys::scan::kDel)},
    {"\x1b[5~", keys::Extended(keys::scan::kPgUp)},
    {"\x1b[6~", keys::Extended(keys::scan::kPgDn)},
    // Function keys: xterm (SS3 for F1..F4), VT220 and the Linux console.
    {"\x1bOP", keys::Extended(keys::scan::kF1)},
    {"\x1bOQ", keys::Extended(keys::scan::kF1 + 1)},
    {"\x1bOR", keys::Extended(keys::scan::kF1 + 2)},
    {"\x1bOS", keys::Extended(keys::scan::kF1 + 3)},
    {"\x1b[11~", keys::Extended(keys::scan::kF1)},
    {"\x1b[12~", keys::Extended(keys::scan::kF1 + 1)},
    {"\x1b[13~", keys::Extended(keys::scan::kF1 + 2)},
    {"\x1b[14~", keys::Extended(keys::scan::kF1 + 3)},
    {"\x1b[[A", keys::Extended(keys::scan::kF1)},
    {"\x1b[[B", keys::Extended(keys::scan::kF1 + 1)},
    {"\x1b[[C", keys::Extended(keys::scan::kF1 + 2)},
    {"\x1b[[D", keys::Extended(keys::scan::kF1 + 3)},
    {"\x1b[[E", keys::Extended(keys::scan::kF1 + 4)},
    {"\x1b[15~", keys::Extended(keys::scan::kF1 + 4)},
    {"\x1b[17~", keys::Extended(keys::scan::kF1 + 5)},
    {"\x1b[18~", keys::Extended(keys::scan::kF1 + 6)},
    {"\x1b[19~", keys::Extended(keys::scan::kF1 + 7)},
    {"\x1b[20~", keys::Extended(keys::scan::kF1 + 8)},
    {"\x1b[21~", keys::Extended(keys::scan::kF10)},
    {"\x1b[23~", keys::Extended(keys::scan::kF11)},
    {"\x1b[24~", keys::Extended(keys::scan::kF12)},
    // Ctrl with the cursor and editing blocks, xterm style (modifier 5).
    {"\x1b[1;5A", keys::Grey(keys::scan::kCtrlUp)},
    {"\x1b[1;5B", keys::Grey(keys::scan::kCtrlDown)},
    {"\x1b[1;5C", keys::Extended(keys::scan::kCtrlRight)},
    {"\x1b[1;5D", keys::Extended(keys::scan::kCtrlLeft)},
    {"\x1b[1;5H", keys::Extended(keys::scan::kCtrlHome)},
    {"\x1b[1;5F", keys::Extended(keys::scan::kCtrlEnd)},
    {"\x1b[5;5~", keys::Extended(keys::scan::kCtrlPgUp)},
    {"\x1b[6;5~", keys::Extended(keys::scan::kCtrlPgDn)},
    {"\x1b[2;5~", keys::Extended(keys::scan::kCtrlIns)},
    {"\x1b[3;5~", keys::Extended(keys::scan::kCtrlDel)},
    {"\x1b[1;5~", keys::Extended(keys::scan::kCtrlHome)},
    {"\x1b[4;5~", keys::Extended(keys::scan::kCtrlEnd)},
    // Ctrl with the cursor and editing blocks, rxvt style.
    {"\x1bOa", keys::Grey(keys::scan::kCtrlUp)},
    {"\x1bOb", keys::Grey(keys::scan::kCtrlDown)},
    {"\x1bOc", keys::Extended(keys::scan::kCtrlRight)},
    {"\x1bOd", keys::Extended(keys::scan::kCtrlLeft)},
    {"\x1b[7^", keys::Extended(keys::scan::kCtrlHome)},
    {"\x1b[8^", keys::Extended(keys::scan::kCtrlEnd)},
    {"\x1b[5^", keys::Extended(keys::scan::kCtrlPgUp)},
    {"\x1b[6^", keys::Extended(keys::scan::kCtrlPgDn)},
    // Shift with the cursor and editing blocks: the plain keys.
    {"\x1b[1;2A", keys::Extended(keys::scan::kUp)},
    {"\x1b[1;2B", keys::Extended(keys::scan::kDown)},
    {"\x1b[1;2C", keys::Extended(keys::scan::kRight)},
    {"\x1b[1;2D", keys::Extended(keys::scan::kLeft)},
    {"\x1b[1;2H", keys::Extended(keys::scan::kHome)},
    {"\x1b[1;2F", keys::Extended(keys::scan::kEnd)},
    {"\x1b[5;2~", keys::Extended(keys::scan::kPgUp)},
    {"\x1b[6;2~", keys::Extended(keys::scan::kPgDn)},
    {"\x1b[2;2~", keys::Extended(keys::scan::kIns)},
    {"\x1b[3;2~", keys::Extended(keys::scan::kDel)},
    // Shift+Tab, the keypad's Enter, and Ctrl+Enter where the terminal tells
    // it apart (xterm modifyOtherKeys, the CSI u protocol).
    {"\x1b[Z", keys::Extended(keys::scan::kTab)},
    {"\x1bOM", keys::key::kEnter},
    {"\x1b[27;5;13~", keys::key::kCtrlEnter},
    {"\x1b[13;5u", keys::key::kCtrlEnter},
    // Ctrl+Tab and Ctrl+Backspace of the CSI u protocol.
    {"\x1b[9;5u", keys::Extended(keys::scan::kCtrlTab)},
    {"\x1b[127;5u", {keys::character::kCtrlBackspace, keys::scan::kBackspace}},
    {"\x1b[27;5;9~", keys::Extended(keys::scan::kCtrlTab)},
});
static_assert(kKeySequences.size() == 78, "one entry per known sequence");

// The BIOS key of a complete escape sequence, or nothing for an unknown one.
constexpr std::optional<keys::BiosKey> KeyForSequence(std::string_view bytes) {
  for (const KeySequence& entry : kKeySequences) {
    if (entry.bytes == bytes) return entry.key;
  }
  return std::nullopt;
}

}  // namespace platform::display::terminal
