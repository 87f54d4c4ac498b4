// The keyboard's vocabulary, named once for the whole program.
//
// A key as the PC keyboard interrupt stores it in the BIOS ring is two bytes:
// the character byte first, then the scan byte. Extended keys carry character
// 00h (E0h for the grey keys of the enhanced keyboard). The program reads a
// key as a key string (Console::PollKey): the one character byte of a key
// that types a character, or byte 00h and the scan byte of an extended key.
//
// Everything here is constexpr data and helpers; the header depends on
// nothing but the standard library, so every layer, from the displays that
// produce keys to the editor's key table, can use it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::keys {

struct BiosKey {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend constexpr bool operator==(BiosKey, BiosKey) = default;
};

// Scan bytes of the keys, as the BIOS of an enhanced keyboard stores them.
namespace scan {
// The typing block's keys that type a control character.
inline constexpr std::uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C,
                              kSpace = 0x39;
// F1..F10 follow each other from kF1, and so do their forms with Shift, Ctrl
// and Alt from kShiftF1, kCtrlF1 and kAltF1.
inline constexpr std::uint8_t kF1 = 0x3B, kF3 = 0x3D, kF9 = 0x43, kF10 = 0x44;
inline constexpr std::uint8_t kShiftF1 = 0x54, kCtrlF1 = 0x5E, kAltF1 = 0x68;
static_assert(kF3 == kF1 + 2 && kF9 == kF1 + 8 && kF10 == kF1 + 9, "F1..F10 in a row");
static_assert(kCtrlF1 == kShiftF1 + 10 && kAltF1 == kCtrlF1 + 10,
              "the modified F1..F10 in blocks of ten");
inline constexpr std::uint8_t kF11 = 0x85, kF12 = 0x86, kShiftF11 = 0x87, kShiftF12 = 0x88,
                              kCtrlF11 = 0x89, kCtrlF12 = 0x8A, kAltF11 = 0x8B, kAltF12 = 0x8C;
// The cursor block.
inline constexpr std::uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                              kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
// The cursor block and Tab with Ctrl held.
inline constexpr std::uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75,
                              kCtrlPgDn = 0x76, kCtrlHome = 0x77, kCtrlPgUp = 0x84, kCtrlUp = 0x8D,
                              kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93, kCtrlTab = 0x94;
// The cursor block and Tab with Alt held.
inline constexpr std::uint8_t kAltHome = 0x97, kAltUp = 0x98, kAltPgUp = 0x99, kAltLeft = 0x9B,
                              kAltRight = 0x9D, kAltEnd = 0x9F, kAltDown = 0xA0, kAltPgDn = 0xA1,
                              kAltIns = 0xA2, kAltDel = 0xA3, kAltTab = 0xA5;
// Alt+1..Alt+9 and Alt+0 follow each other from here.
inline constexpr std::uint8_t kAltDigit1 = 0x78;
}  // namespace scan

// Character bytes of the keys that type a control character, and the
// character bytes that mark an extended key.
namespace character {
inline constexpr std::uint8_t kBackspace = 0x08, kTab = 0x09, kCtrlEnter = 0x0A, kEnter = 0x0D,
                              kEsc = 0x1B, kSpace = 0x20, kCtrlBackspace = 0x7F;
inline constexpr std::uint8_t kExtended = 0x00, kGrey = 0xE0;
// The control character Ctrl+letter types.
constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>(letter & 0x1F);
}
}  // namespace character

// An extended key of the white block (character 00h).
constexpr BiosKey Extended(std::uint8_t scanCode) {
  return {character::kExtended, scanCode};
}
// A key of the enhanced keyboard's grey block that has no white twin.
constexpr BiosKey Grey(std::uint8_t scanCode) {
  return {character::kGrey, scanCode};
}

// The keys the program knows, with both their bytes.
namespace key {
inline constexpr BiosKey kEnter{character::kEnter, scan::kEnter},
    kCtrlEnter{character::kCtrlEnter, scan::kEnter}, kEsc{character::kEsc, scan::kEsc},
    kBackspace{character::kBackspace, scan::kBackspace}, kTab{character::kTab, scan::kTab},
    kSpace{character::kSpace, scan::kSpace};
inline constexpr BiosKey kF1 = Extended(scan::kF1), kF3 = Extended(scan::kF3),
                         kF9 = Extended(scan::kF9), kF10 = Extended(scan::kF10);
inline constexpr BiosKey kHome = Extended(scan::kHome), kUp = Extended(scan::kUp),
                         kPgUp = Extended(scan::kPgUp), kLeft = Extended(scan::kLeft),
                         kRight = Extended(scan::kRight), kEnd = Extended(scan::kEnd),
                         kDown = Extended(scan::kDown), kPgDn = Extended(scan::kPgDn),
                         kIns = Extended(scan::kIns), kDel = Extended(scan::kDel);
inline constexpr BiosKey kCtrlLeft = Extended(scan::kCtrlLeft),
                         kCtrlRight = Extended(scan::kCtrlRight),
                         kCtrlEnd = Extended(scan::kCtrlEnd), kCtrlPgDn = Extended(scan::kCtrlPgDn),
                         kCtrlHome = Extended(scan::kCtrlHome),
                         kCtrlPgUp = Extended(scan::kCtrlPgUp);
// Ctrl+Up and Ctrl+Down exist on the enhanced keyboard only: grey keys.
inline constexpr BiosKey kCtrlUp = Grey(scan::kCtrlUp), kCtrlDown = Grey(scan::kCtrlDown);
// A typed character without the scan byte of a key (as text arrives).
constexpr BiosKey Char(std::uint8_t c) {
  return {c, 0};
}
// Ctrl+letter as a typed control character, without a scan byte.
constexpr BiosKey Ctrl(char letter) {
  return {character::Ctrl(letter), 0};
}
}  // namespace key

// --- key strings ------------------------------------------------------------

// Key strings for constexpr tables: kCharacterKey<character::kEnter>,
// kExtendedKey<scan::kUp>.
template <std::uint8_t Character>
inline constexpr char kCharacterKeyBytes[1] = {static_cast<char>(Character)};
template <std::uint8_t Character>
inline constexpr std::string_view kCharacterKey{kCharacterKeyBytes<Character>, 1};
template <std::uint8_t Scan>
inline constexpr char kExtendedKeyBytes[2] = {'\0', static_cast<char>(Scan)};
template <std::uint8_t Scan>
inline constexpr std::string_view kExtendedKey{kExtendedKeyBytes<Scan>, 2};

// The key string of a key that types the character byte c.
inline std::string CharacterKey(std::uint8_t c) {
  return std::string(1, static_cast<char>(c));
}
// The key string of the extended key with this scan byte.
inline std::string ExtendedKey(std::uint8_t scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}
// The key strings the dialogs compare their ending key with, and build their
// lists of exit keys from.
inline const std::string kEscKey{kCharacterKey<character::kEsc>};
inline const std::string kEnterKey{kCharacterKey<character::kEnter>};
inline const std::string kCtrlEnterKey{kCharacterKey<character::kCtrlEnter>};

// Whether a key string is an extended key: byte 00h and a scan byte.
constexpr bool IsExtendedKey(std::string_view key) {
  return key.size() >= 2 && key[0] == '\0';
}
// The scan byte of an extended key string.
constexpr std::uint8_t ScanOfKey(std::string_view key) {
  return static_cast<std::uint8_t>(key[1]);
}
// The character byte of a one-byte key string.
constexpr std::uint8_t CharacterOfKey(std::string_view key) {
  return static_cast<std::uint8_t>(key[0]);
}

}  // namespace platform::keys
