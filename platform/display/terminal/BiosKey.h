// A key as the PC keyboard interrupt stores it in the BIOS ring: the
// character byte first, then the scan byte. Extended keys carry character 00h
// (E0h for the grey keys of the enhanced keyboard).
#pragma once

#include <cstdint>

namespace platform::display::terminal {

struct BiosKey {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend constexpr bool operator==(BiosKey, BiosKey) = default;
};

// The scan codes the terminal keyboard produces, named once.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01, kBackspace = 0x0E, kTab = 0x0F, kEnter = 0x1C;
inline constexpr std::uint8_t kF1 = 0x3B, kF10 = 0x44, kF11 = 0x85, kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47, kUp = 0x48, kPgUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                              kEnd = 0x4F, kDown = 0x50, kPgDn = 0x51, kIns = 0x52, kDel = 0x53;
inline constexpr std::uint8_t kCtrlLeft = 0x73, kCtrlRight = 0x74, kCtrlEnd = 0x75,
                              kCtrlPgDn = 0x76, kCtrlHome = 0x77, kCtrlPgUp = 0x84, kCtrlUp = 0x8D,
                              kCtrlDown = 0x91, kCtrlIns = 0x92, kCtrlDel = 0x93;
// Alt+1..Alt+9 and Alt+0 follow each other from here.
inline constexpr std::uint8_t kAltDigit1 = 0x78;
}  // namespace scan

// An extended key of the white block (character 00h).
constexpr BiosKey Extended(std::uint8_t scanCode) {
  return {0x00, scanCode};
}
// A key of the enhanced keyboard's grey block that has no white twin.
constexpr BiosKey Grey(std::uint8_t scanCode) {
  return {0xE0, scanCode};
}

}  // namespace platform::display::terminal
