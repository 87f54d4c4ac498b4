#include "platform/display/window/KeyTranslation.h"

#include <array>
#include <optional>
#include <string_view>

#include "codepages/Utf8.h"
#include "platform/text/Cp852.h"

namespace platform::display::window {

namespace {

// PC scan code (set 1) of each SDL key position up to the ISO key left of Z
// (SDL_SCANCODE_NONUSBACKSLASH = 100); 0 where a PC key has none. The keypad
// keys carry their own codes, the grey keys those of their keypad twins.
// These are the keys' own codes, by position (F11 and F12 are 57h and 58h
// here, while the BIOS stores scan::kF11 and scan::kF12 for them).
constexpr auto kPcScanOfSdl = std::to_array<std::uint8_t>({
    0x00, 0x00, 0x00, 0x00,                                      // 0..3: none
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24,  // A..J
    0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14,  // K..T
    0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                          // U..Z
    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,  // 1..9, 0
    0x1C, 0x01, 0x0E, 0x0F, 0x39,                          // Enter, Esc, Backspace, Tab, Space
    0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28, 0x29,  // - = [ ] \ # ; ' `
    0x33, 0x34, 0x35, 0x3A,                                // , . / CapsLock
    0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44,  // F1..F10
    0x57, 0x58,                                                  // F11, F12
    0x00, 0x46, 0x00,                                            // PrintScreen, ScrollLock, Pause
    0x52, 0x47, 0x49, 0x53, 0x4F, 0x51,                          // Ins Home PgUp Del End PgDn
    0x4D, 0x4B, 0x50, 0x48,                                      // Right Left Down Up
    0x45, 0x35, 0x37, 0x4A, 0x4E, 0x1C,                          // NumLock, keypad / * - + Enter
    0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52,  // keypad 1..9, 0
    0x53, 0x56,                                                  // keypad ., ISO key
});
static_assert(kPcScanOfSdl.size() == SDL_SCANCODE_NONUSBACKSLASH + 1,
              "one entry per SDL scancode up to the ISO key");

// A key that types no text, with its BIOS bytes alone and with Shift, Ctrl
// and Alt held.
struct SpecialKey {
  SDL_Scancode key;
  keys::BiosKey plain, shift, ctrl, alt;
};

namespace scan = keys::scan;
namespace character = keys::character;
using keys::Extended;
using keys::Grey;

constexpr SpecialKey F(SDL_Scancode key, int n) {
  auto i = static_cast<std::uint8_t>(n - 1);
  return {key, Extended(scan::kF1 + i), Extended(scan::kShiftF1 + i), Extended(scan::kCtrlF1 + i),
          Extended(scan::kAltF1 + i)};
}

constexpr keys::BiosKey kEnter = keys::key::kEnter, kCtrlEnter = keys::key::kCtrlEnter,
                        kEsc = keys::key::kEsc;

// The BIOS table of the keys the editor and its dialogs read, plus the rest
// of the function and editing keys.
constexpr auto kSpecialKeys = std::to_array<SpecialKey>({
    {SDL_SCANCODE_RETURN, kEnter, kEnter, kCtrlEnter, Extended(scan::kEnter)},
    {SDL_SCANCODE_KP_ENTER, kEnter, kEnter, kCtrlEnter, Extended(scan::kEnter)},
    {SDL_SCANCODE_ESCAPE, kEsc, kEsc, kEsc, Extended(scan::kEsc)},
    {SDL_SCANCODE_BACKSPACE,
     keys::key::kBackspace,
     keys::key::kBackspace,
     {character::kCtrlBackspace, scan::kBackspace},
     Extended(scan::kBackspace)},
    {SDL_SCANCODE_TAB, keys::key::kTab, Extended(scan::kTab), Extended(scan::kCtrlTab),
     Extended(scan::kAltTab)},
    F(SDL_SCANCODE_F1, 1),
    F(SDL_SCANCODE_F2, 2),
    F(SDL_SCANCODE_F3, 3),
    F(SDL_SCANCODE_F4, 4),
    F(SDL_SCANCODE_F5, 5),
    F(SDL_SCANCODE_F6, 6),
    F(SDL_SCANCODE_F7, 7),
    F(SDL_SCANCODE_F8, 8),
    F(SDL_SCANCODE_F9, 9),
    F(SDL_SCANCODE_F10, 10),
    {SDL_SCANCODE_F11, Extended(scan::kF11), Extended(scan::kShiftF11), Extended(scan::kCtrlF11),
     Extended(scan::kAltF11)},
    {SDL_SCANCODE_F12, Extended(scan::kF12), Extended(scan::kShiftF12), Extended(scan::kCtrlF12),
     Extended(scan::kAltF12)},
    {SDL_SCANCODE_INSERT, Extended(scan::kIns), Extended(scan::kIns), Extended(scan::kCtrlIns),
     Extended(scan::kAltIns)},
    {SDL_SCANCODE_HOME, Extended(scan::kHome), Extended(scan::kHome), Extended(scan::kCtrlHome),
     Extended(scan::kAltHome)},
    {SDL_SCANCODE_PAGEUP, Extended(scan::kPgUp), Extended(scan::kPgUp), Extended(scan::kCtrlPgUp),
     Extended(scan::kAltPgUp)},
    {SDL_SCANCODE_DELETE, Extended(scan::kDel), Extended(scan::kDel), Extended(scan::kCtrlDel),
     Extended(scan::kAltDel)},
    {SDL_SCANCODE_END, Extended(scan::kEnd), Extended(scan::kEnd), Extended(scan::kCtrlEnd),
     Extended(scan::kAltEnd)},
    {SDL_SCANCODE_PAGEDOWN, Extended(scan::kPgDn), Extended(scan::kPgDn), Extended(scan::kCtrlPgDn),
     Extended(scan::kAltPgDn)},
    {SDL_SCANCODE_RIGHT, Extended(scan::kRight), Extended(scan::kRight), Extended(scan::kCtrlRight),
     Extended(scan::kAltRight)},
    {SDL_SCANCODE_LEFT, Extended(scan::kLeft), Extended(scan::kLeft), Extended(scan::kCtrlLeft),
     Extended(scan::kAltLeft)},
    {SDL_SCANCODE_DOWN, Extended(scan::kDown), Extended(scan::kDown), Grey(scan::kCtrlDown),
     Extended(scan::kAltDown)},
});

constexpr SpecialKey kUpKey{SDL_SCANCODE_UP, Extended(scan::kUp), Extended(scan::kUp),
                            Grey(scan::kCtrlUp), Extended(scan::kAltUp)};

// Keypad keys act as the cursor keys when NumLock is off, or Shift is held
// with NumLock on.
constexpr auto kKeypadAsCursor = std::to_array<std::pair<SDL_Scancode, SDL_Scancode>>({
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
    {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},
    {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
});

// Ctrl with a punctuation key types a control character on a PC.
constexpr auto kCtrlPunctuation = std::to_array<std::pair<SDL_Scancode, keys::BiosKey>>({
    {SDL_SCANCODE_LEFTBRACKET, {0x1B, 0x1A}},
    {SDL_SCANCODE_BACKSLASH, {0x1C, 0x2B}},
    {SDL_SCANCODE_RIGHTBRACKET, {0x1D, 0x1B}},
    {SDL_SCANCODE_MINUS, {0x1F, 0x0C}},
});

const SpecialKey* FindSpecial(SDL_Scancode key) {
  if (key == kUpKey.key) return &kUpKey;
  for (const SpecialKey& special : kSpecialKeys) {
    if (special.key == key) return &special;
  }
  return nullptr;
}

}  // namespace

std::uint8_t PcScanCode(SDL_Scancode scancode) {
  if (scancode < 0 || static_cast<std::size_t>(scancode) >= kPcScanOfSdl.size()) return 0;
  return kPcScanOfSdl[scancode];
}

namespace {

// A typing key with Ctrl (ctrl) or with Alt (not ctrl).
std::optional<keys::BiosKey> TypingKeyWithCtrlOrAlt(SDL_Scancode scancode, SDL_Keycode layoutKey,
                                                    bool ctrl) {
  // A letter is the one the user's layout puts on the key (Ctrl+Y is Ctrl+Y on
  // a QWERTZ keyboard too), with the scan code of that letter's key, as a
  // terminal gives it; layouts without Latin letters keep the key position.
  if (layoutKey >= SDLK_a && layoutKey <= SDLK_z) {
    scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (layoutKey - SDLK_a));
  }
  std::uint8_t scan = PcScanCode(scancode);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    if (ctrl) return keys::BiosKey{static_cast<std::uint8_t>(scancode - SDL_SCANCODE_A + 1), scan};
    return Extended(scan);
  }
  if (!ctrl && scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    // Alt+1..Alt+0 follow each other in the BIOS.
    return Extended(static_cast<std::uint8_t>(scan::kAltDigit1 + (scancode - SDL_SCANCODE_1)));
  }
  if (ctrl) {
    for (auto [key, bios] : kCtrlPunctuation) {
      if (key == scancode) return bios;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<keys::BiosKey> TranslateKeyPress(SDL_Scancode scancode, SDL_Keycode layoutKey,
                                               std::uint16_t modifiers) {
  // Only the left Alt is Alt: the right one is AltGr, which types text.
  bool alt = (modifiers & KMOD_LALT) != 0;
  bool ctrl = (modifiers & KMOD_CTRL) != 0;
  bool shift = (modifiers & KMOD_SHIFT) != 0;
  bool numLock = (modifiers & KMOD_NUM) != 0;

  for (auto [keypad, cursor] : kKeypadAsCursor) {
    if (scancode == keypad) {
      if (numLock && !shift && !ctrl && !alt) return std::nullopt;  // the digit comes as text
      scancode = cursor;
      break;
    }
  }
  if (const SpecialKey* special = FindSpecial(scancode)) {
    if (alt) return special->alt;
    if (ctrl) return special->ctrl;
    if (shift) return special->shift;
    return special->plain;
  }

  // Ctrl and Alt with the typing keys; Ctrl with Alt is AltGr on some
  // layouts and types text.
  if (ctrl == alt) return std::nullopt;
  return TypingKeyWithCtrlOrAlt(scancode, layoutKey, ctrl);
}

std::vector<keys::BiosKey> TranslateText(const char* utf8, std::uint8_t scan) {
  std::vector<keys::BiosKey> typed;
  // ASCII types its own byte. Above ASCII only the upper half of CP852 can be
  // typed: the symbols a VGA shows for the control codes (arrows, the house
  // of 7Fh) are glyphs, and typed they would arrive as Esc or a Ctrl key.
  std::string_view text = utf8;
  for (std::size_t at = 0; at < text.size();) {
    std::optional<char32_t> character = codepages::DecodeUtf8(text, at);
    if (!character) {
      ++at;  // a byte that starts no character types nothing
      continue;
    }
    if (*character < 0x80) {
      if (*character != 0) typed.push_back({static_cast<std::uint8_t>(*character), 0});
      continue;
    }
    std::optional<std::uint8_t> byte = text::UnicodeToCp852(*character);
    if (byte && *byte >= 0x80) typed.push_back({*byte, 0});
  }
  if (typed.size() == 1) typed.front().scan = scan;
  return typed;
}

}  // namespace platform::display::window
