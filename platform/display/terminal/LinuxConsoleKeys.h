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

#include "platform/keys/BiosKey.h"

namespace platform::display::terminal {

struct CtrlForm {
  keys::BiosKey plain;
  keys::BiosKey withCtrl;
};

// Each key that has a Ctrl form of its own, and that form. Ctrl+Up and
// Ctrl+Down exist only on the enhanced keyboard and carry its E0h.
inline constexpr auto kCtrlForms = std::to_array<CtrlForm>({
    {keys::Extended(keys::scan::kLeft), keys::Extended(keys::scan::kCtrlLeft)},
    {keys::Extended(keys::scan::kRight), keys::Extended(keys::scan::kCtrlRight)},
    {keys::Extended(keys::scan::kUp), keys::Grey(keys::scan::kCtrlUp)},
    {keys::Extended(keys::scan::kDown), keys::Grey(keys::scan::kCtrlDown)},
    {keys::Extended(keys::scan::kHome), keys::Extended(keys::scan::kCtrlHome)},
    {keys::Extended(keys::scan::kEnd), keys::Extended(keys::scan::kCtrlEnd)},
    {keys::Extended(keys::scan::kPgUp), keys::Extended(keys::scan::kCtrlPgUp)},
    {keys::Extended(keys::scan::kPgDn), keys::Extended(keys::scan::kCtrlPgDn)},
    {keys::Extended(keys::scan::kIns), keys::Extended(keys::scan::kCtrlIns)},
    {keys::Extended(keys::scan::kDel), keys::Extended(keys::scan::kCtrlDel)},
    {keys::key::kEnter, keys::key::kCtrlEnter},
});
static_assert(kCtrlForms.size() == 11, "one entry per key with a Ctrl form");

constexpr bool HasCtrlForm(keys::BiosKey key) {
  for (const CtrlForm& form : kCtrlForms) {
    if (form.plain == key) return true;
  }
  return false;
}

// The key as typed with Ctrl held; a key without a Ctrl form stays itself.
constexpr keys::BiosKey WithCtrlHeld(keys::BiosKey key) {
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
