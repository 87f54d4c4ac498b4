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

#include "platform/display/terminal/BiosKey.h"

namespace platform::display::terminal {

struct KeySequence {
  std::string_view bytes;
  BiosKey key;
};

inline constexpr auto kKeySequences = std::to_array<KeySequence>({
    // Cursor block, normal and application mode (CSI and SS3).
    {"\x1b[A", Extended(scan::kUp)},
    {"\x1bOA", Extended(scan::kUp)},
    {"\x1b[B", Extended(scan::kDown)},
    {"\x1bOB", Extended(scan::kDown)},
    {"\x1b[C", Extended(scan::kRight)},
    {"\x1bOC", Extended(scan::kRight)},
    {"\x1b[D", Extended(scan::kLeft)},
    {"\x1bOD", Extended(scan::kLeft)},
    {"\x1b[H", Extended(scan::kHome)},
    {"\x1bOH", Extended(scan::kHome)},
    {"\x1b[F", Extended(scan::kEnd)},
    {"\x1bOF", Extended(scan::kEnd)},
    // Editing block, VT220 style (xterm, Linux console, screen, rxvt).
    {"\x1b[1~", Extended(scan::kHome)},
    {"\x1b[7~", Extended(scan::kHome)},
    {"\x1b[4~", Extended(scan::kEnd)},
    {"\x1b[8~", Extended(scan::kEnd)},
    {"\x1b[2~", Extended(scan::kIns)},
    {"\x1b[3~", Extended(scan::kDel)},
    {"\x1b[5~", Extended(scan::kPgUp)},
    {"\x1b[6~", Extended(scan::kPgDn)},
    // Function keys: xterm (SS3 for F1..F4), VT220 and the Linux console.
    {"\x1bOP", Extended(scan::kF1)},
    {"\x1bOQ", Extended(scan::kF1 + 1)},
    {"\x1bOR", Extended(scan::kF1 + 2)},
    {"\x1bOS", Extended(scan::kF1 + 3)},
    {"\x1b[11~", Extended(scan::kF1)},
    {"\x1b[12~", Extended(scan::kF1 + 1)},
    {"\x1b[13~", Extended(scan::kF1 + 2)},
    {"\x1b[14~", Extended(scan::kF1 + 3)},
    {"\x1b[[A", Extended(scan::kF1)},
    {"\x1b[[B", Extended(scan::kF1 + 1)},
    {"\x1b[[C", Extended(scan::kF1 + 2)},
    {"\x1b[[D", Extended(scan::kF1 + 3)},
    {"\x1b[[E", Extended(scan::kF1 + 4)},
    {"\x1b[15~", Extended(scan::kF1 + 4)},
    {"\x1b[17~", Extended(scan::kF1 + 5)},
    {"\x1b[18~", Extended(scan::kF1 + 6)},
    {"\x1b[19~", Extended(scan::kF1 + 7)},
    {"\x1b[20~", Extended(scan::kF1 + 8)},
    {"\x1b[21~", Extended(scan::kF10)},
    {"\x1b[23~", Extended(scan::kF11)},
    {"\x1b[24~", Extended(scan::kF12)},
    // Ctrl with the cursor and editing blocks, xterm style (modifier 5).
    {"\x1b[1;5A", Grey(scan::kCtrlUp)},
    {"\x1b[1;5B", Grey(scan::kCtrlDown)},
    {"\x1b[1;5C", Extended(scan::kCtrlRight)},
    {"\x1b[1;5D", Extended(scan::kCtrlLeft)},
    {"\x1b[1;5H", Extended(scan::kCtrlHome)},
    {"\x1b[1;5F", Extended(scan::kCtrlEnd)},
    {"\x1b[5;5~", Extended(scan::kCtrlPgUp)},
    {"\x1b[6;5~", Extended(scan::kCtrlPgDn)},
    {"\x1b[2;5~", Extended(scan::kCtrlIns)},
    {"\x1b[3;5~", Extended(scan::kCtrlDel)},
    {"\x1b[1;5~", Extended(scan::kCtrlHome)},
    {"\x1b[4;5~", Extended(scan::kCtrlEnd)},
    // Ctrl with the cursor and editing blocks, rxvt style.
    {"\x1bOa", Grey(scan::kCtrlUp)},
    {"\x1bOb", Grey(scan::kCtrlDown)},
    {"\x1bOc", Extended(scan::kCtrlRight)},
    {"\x1bOd", Extended(scan::kCtrlLeft)},
    {"\x1b[7^", Extended(scan::kCtrlHome)},
    {"\x1b[8^", Extended(scan::kCtrlEnd)},
    {"\x1b[5^", Extended(scan::kCtrlPgUp)},
    {"\x1b[6^", Extended(scan::kCtrlPgDn)},
    // Shift with the cursor and editing blocks: the plain keys.
    {"\x1b[1;2A", Extended(scan::kUp)},
    {"\x1b[1;2B", Extended(scan::kDown)},
    {"\x1b[1;2C", Extended(scan::kRight)},
    {"\x1b[1;2D", Extended(scan::kLeft)},
    {"\x1b[1;2H", Extended(scan::kHome)},
    {"\x1b[1;2F", Extended(scan::kEnd)},
    {"\x1b[5;2~", Extended(scan::kPgUp)},
    {"\x1b[6;2~", Extended(scan::kPgDn)},
    {"\x1b[2;2~", Extended(scan::kIns)},
    {"\x1b[3;2~", Extended(scan::kDel)},
    // Shift+Tab, the keypad's Enter, and Ctrl+Enter where the terminal tells
    // it apart (xterm modifyOtherKeys, the CSI u protocol).
    {"\x1b[Z", Extended(scan::kTab)},
    {"\x1bOM", {0x0D, scan::kEnter}},
    {"\x1b[27;5;13~", {0x0A, scan::kEnter}},
    {"\x1b[13;5u", {0x0A, scan::kEnter}},
    // Ctrl+Tab and Ctrl+Backspace of the CSI u protocol.
    {"\x1b[9;5u", {0x00, 0x94}},
    {"\x1b[127;5u", {0x7F, scan::kBackspace}},
    {"\x1b[27;5;9~", {0x00, 0x94}},
});
static_assert(kKeySequences.size() == 78, "one entry per known sequence");

// The BIOS key of a complete escape sequence, or nothing for an unknown one.
constexpr std::optional<BiosKey> KeyForSequence(std::string_view bytes) {
  for (const KeySequence& entry : kKeySequences) {
    if (entry.bytes == bytes) return entry.key;
  }
  return std::nullopt;
}

}  // namespace platform::display::terminal
