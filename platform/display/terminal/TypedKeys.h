// Typed characters as the BIOS stores them.
//
// A terminal delivers a character, not a key: the scan byte is the one of the
// US key that types it, as the keyboard interrupt would store it. Control
// characters are the Ctrl letters, except for the few that terminals send for
// Enter, Tab, Backspace and Esc. Other characters arrive as their CP852 byte;
// a character that CP852 lacks gives no key at all.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/keys/BiosKey.h"
#include "platform/text/Cp852.h"

namespace platform::display::terminal {

// Scan byte of the US key that types each ASCII character 20h..7Eh, indexed by
// the character code; 0 below 20h and for 7Fh.
// clang-format off
inline constexpr auto kAsciiScan = std::to_array<std::uint8_t>({
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    // space ! " # $ % & ' ( ) * + , - . /
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    // 0 1 2 3 4 5 6 7 8 9 : ; < = > ?
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    // @ A B C D E F G H I J K L M N O
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // P Q R S T U V W X Y Z [ \ ] ^ _
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    // ` a b c d e f g h i j k l m n o
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    // p q r s t u v w x y z { | } ~ DEL
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29, 0,
});
// clang-format on
static_assert(kAsciiScan.size() == 128, "one entry per ASCII code");

// The key of a control character 00h..1Fh, or of DEL (7Fh), which terminals
// send for Backspace. Ctrl+letter is the letter's code minus 64 with the
// letter's scan byte; ^H is Backspace, ^I Tab, ^J Ctrl+Enter, ^M Enter, ^[ Esc.
constexpr keys::BiosKey KeyForControlCharacter(std::uint8_t c) {
  switch (c) {
    case 0x00:
      return {0x00, kAsciiScan['@']};  // Ctrl+@ (Ctrl+2)
    case 0x08:
    case 0x7F:
      return keys::key::kBackspace;
    case 0x09:
      return keys::key::kTab;
    case 0x0A:
      return keys::key::kCtrlEnter;
    case 0x0D:
      return keys::key::kEnter;
    case 0x1B:
      return keys::key::kEsc;
    default:
      return {c, kAsciiScan[(c & 0x1F) | 0x40]};  // the Ctrl letter or Ctrl+\ ] ^ _
  }
}

// The key of a typed Unicode character, or nothing when CP852 lacks it.
constexpr std::optional<keys::BiosKey> KeyForCharacter(char32_t c) {
  if (c < 0x20 || c == 0x7F) return KeyForControlCharacter(static_cast<std::uint8_t>(c));
  if (c < 0x80) return keys::BiosKey{static_cast<std::uint8_t>(c), kAsciiScan[c]};
  // Above ASCII only the printable half of CP852 can be typed; the VGA symbols
  // of the control range are glyphs, not characters anyone types.
  std::optional<std::uint8_t> byte = text::UnicodeToCp852(c);
  if (!byte || *byte < 0x80) return std::nullopt;
  return keys::BiosKey{*byte, 0};
}

// Alt with a letter or digit, as a terminal sends it (Esc, then the
// character): the BIOS gives 00h and the letter's scan byte, or 78h..81h for
// the digits 1..9 and 0. Nothing for other characters.
constexpr std::optional<keys::BiosKey> AltKeyFor(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return keys::Extended(kAsciiScan[c]);
  if (c >= '1' && c <= '9')
    return keys::Extended(static_cast<std::uint8_t>(keys::scan::kAltDigit1 + c - '1'));
  if (c == '0') return keys::Extended(keys::scan::kAltDigit1 + 9);
  return std::nullopt;
}

}  // namespace platform::display::terminal
