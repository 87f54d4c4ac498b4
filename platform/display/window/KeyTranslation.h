// SDL keyboard events turned into the two bytes the PC BIOS stores for a key
// (character byte, scan byte), as the keyboard interrupt of an enhanced
// keyboard would store them.
//
// Keys that type a character arrive from SDL twice: as a key event and then as
// text. The text carries the character (through the user's keyboard layout and
// dead keys) and is converted to CP852; the key event only supplies the PC scan
// code of the key. Keys that type nothing (arrows, function keys, Enter, Esc,
// Ctrl and Alt combinations) are translated from the key event alone; the
// grey cursor keys give the bytes of their white twins on the numeric keypad,
// and Ctrl+Up and Ctrl+Down carry E0h like an enhanced keyboard's own keys,
// all as the terminal display gives them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keys/BiosKey.h"

namespace platform::display::window {

// The PC scan code (set 1) of a key position, 0 for keys without one.
std::uint8_t PcScanCode(SDL_Scancode scancode);

// The BIOS key of a key press that types no text, or nothing when the press
// types text (its character comes as text) or has no BIOS key. layoutKey is
// the key the user's layout puts at that position (SDL's key code): Ctrl and
// Alt with a letter go by it.
std::optional<keys::BiosKey> TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode layoutKey,
                                               std::uint16_t modifiers);

// Typed UTF-8 text as BIOS keys: one per ASCII character and per character of
// the upper half of CP852 (others are dropped). A single character gets the scan code of the key
// that typed it.
std::vector<keys::BiosKey> TranslateText(const char* utf8, std::uint8_t scan);

}  // namespace platform::display::window
