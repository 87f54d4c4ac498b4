// A key press on a physical keyboard turned into the two bytes the PC BIOS
// stores for it (character byte, scan byte), as the keyboard interrupt of an
// enhanced keyboard would store them. One table for every display that sees
// key positions: the window (SDL's scancodes) and the web page (the browser's
// KeyboardEvent.code).
//
// A key position is named by its USB HID usage on the keyboard page: SDL's
// scancodes are those numbers, and the browser's codes name the same
// positions (KeyPositionOfCode).
//
// Keys that type a character arrive twice: as a key press and as text. The
// text carries the character (through the user's keyboard layout and dead
// keys) and is converted to CP852; the key press only supplies the PC scan
// code of the key. Keys that type nothing (arrows, function keys, Enter, Esc,
// Ctrl and Alt combinations) are translated from the press alone; the grey
// cursor keys give the bytes of their white twins on the numeric keypad, and
// Ctrl+Up and Ctrl+Down carry E0h like an enhanced keyboard's own keys, all as
// the terminal display gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys/BiosKey.h"

namespace platform::display {

// A key position: its USB HID usage (keyboard page 07h).
enum class KeyPosition : std::uint16_t {};

// The modifiers held with a key press. Only the left Alt is Alt: the right one
// is AltGr, which types text.
struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool leftAlt = false;
  bool numLock = false;
};

// The PC scan code (set 1) of a key position, 0 for keys without one.
std::uint8_t PcScanCode(KeyPosition position);

// The BIOS key of a key press that types no text, or nothing when the press
// types text (its character comes as text) or has no BIOS key. layoutLetter
// is the Latin letter 'a'..'z' the user's layout puts at that position, or 0:
// Ctrl and Alt with a letter go by it.
std::optional<keys::BiosKey> TranslateKeyPress(KeyPosition position, char layoutLetter,
                                               KeyModifiers modifiers);

// Typed UTF-8 text as BIOS keys: one per ASCII character and per character of
// the upper half of CP852 (others are dropped). A single character gets the
// scan code of the key that typed it.
std::vector<keys::BiosKey> TranslateText(std::string_view utf8, std::uint8_t scan);

// The position a browser's KeyboardEvent.code names ("KeyA", "ArrowUp",
// "NumpadEnter"), or nothing for a code of a key the PC keyboard lacks.
std::optional<KeyPosition> KeyPositionOfCode(std::string_view code);

}  // namespace platform::display
