// Ctrl with the cursor and editing keys on a Linux virtual console.
//
// The kernel's default keymap sends the same bytes for Ctrl+Left as for Left
// (and so for Right, Up, Down, Home, End, PgUp, PgDn, Ins, Del and Enter), so
// the editor's code moves and rotations could not be typed there at all. The
// console does tell which modifiers are held (TIOCLINUX, subcode 6): right
// after reading such a key the keyboard asks it and, with Ctrl down, stores
// the key's Ctrl form, as the BIOS would have. On other terminals the Ctrl
// forms arrive as sequences of their own (KeySequences.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/terminal/BiosKey.h"

namespace platform::display::terminal {

struct CtrlForm {
  BiosKey plain;
  BiosKey withCtrl;
};

// Each key that has a Ctrl form of its own, and that form. Ctrl+Up and
// Ctrl+Down exist only on the enhanced keyboard and carry its E0h.
inline constexpr auto kCtrlForms = std::to_array<CtrlForm>({
    {Extended(scan::kLeft), Extended(scan::kCtrlLeft)},
    {Extended(scan::kRight), Extended(scan::kCtrlRight)},
    {Extended(scan::kUp), Grey(scan::kCtrlUp)},
    {Extended(scan::kDown), Grey(scan::kCtrlDown)},
    {Extended(scan::kHome), Extended(scan::kCtrlHome)},
    {Extended(scan::kEnd), Extended(scan::kCtrlEnd)},
    {Extended(scan::kPgUp), Extended(scan::kCtrlPgUp)},
    {Extended(scan::kPgDn), Extended(scan::kCtrlPgDn)},
    {Extended(scan::kIns), Extended(scan::kCtrlIns)},
    {Extended(scan::kDel), Extended(scan::kCtrlDel)},
    {{0x0D, scan::kEnter}, {0x0A, scan::kEnter}},
});
static_assert(kCtrlForms.size() == 11, "one entry per key with a Ctrl form");

constexpr bool HasCtrlForm(BiosKey key) {
  for (const CtrlForm& form : kCtrlForms) {
    if (form.plain == key) return true;
  }
  return false;
}

// The key as typed with Ctrl held; a key without a Ctrl form stays itself.
constexpr BiosKey WithCtrlHeld(BiosKey key) {
  for (const CtrlForm& form : kCtrlForms) {
    if (form.plain == key) return form.withCtrl;
  }
  return key;
}

// The console's shift state byte has a bit for Ctrl and one for each Ctrl key.
constexpr bool ShiftStateHasCtrl(unsigned shiftState) {
  constexpr unsigned kCtrlBits = (1u << 2) | (1u << 6) | (1u << 7);  // KG_CTRL, KG_CTRLL, KG_CTRLR
  return (shiftState & kCtrlBits) != 0;
}

// True when fd is a Linux virtual console on which a Ctrl key is held now.
bool ConsoleCtrlHeld(int fd);

}  // namespace platform::display::terminal
