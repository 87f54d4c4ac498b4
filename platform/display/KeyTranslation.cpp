#include "platform/display/KeyTranslation.h"

#include <array>
#include <utility>

#include "codepages/Utf8.h"
#include "platform/text/Cp852.h"

namespace platform::display {

namespace {

// The USB HID usages the translation names (keyboard page 07h).
namespace usb {
constexpr KeyPosition Usage(int usage) {
  return static_cast<KeyPosition>(usage);
}
constexpr KeyPosition kA = Usage(0x04), kZ = Usage(0x1D), kDigit1 = Usage(0x1E),
                      kDigit0 = Usage(0x27), kEnter = Usage(0x28), kEscape = Usage(0x29),
                      kBackspace = Usage(0x2A), kTab = Usage(0x2B), kMinus = Usage(0x2D),
                      kBracketLeft = Usage(0x2F), kBracketRight = Usage(0x30),
                      kBackslash = Usage(0x31), kF1 = Usage(0x3A), kF11 = Usage(0x44),
                      kF12 = Usage(0x45), kInsert = Usage(0x49), kHome = Usage(0x4A),
                      kPageUp = Usage(0x4B), kDelete = Usage(0x4C), kEnd = Usage(0x4D),
                      kPageDown = Usage(0x4E), kRight = Usage(0x4F), kLeft = Usage(0x50),
                      kDown = Usage(0x51), kUp = Usage(0x52), kNumpadEnter = Usage(0x58),
                      kNumpad1 = Usage(0x59), kNumpad2 = Usage(0x5A), kNumpad3 = Usage(0x5B),
                      kNumpad4 = Usage(0x5C), kNumpad6 = Usage(0x5E), kNumpad7 = Usage(0x5F),
                      kNumpad8 = Usage(0x60), kNumpad9 = Usage(0x61), kNumpad0 = Usage(0x62),
                      kNumpadDecimal = Usage(0x63);
}  // namespace usb

constexpr int UsageOf(KeyPosition position) {
  return static_cast<int>(position);
}

// Each key position up to the ISO key left of Z (usage 64h): the browser's
// name of it and its PC scan code (set 1), 0 where a PC key has none. The
// keypad keys carry their own codes, the grey keys those of their keypad
// twins. These are the keys' own codes, by position (F11 and F12 are 57h and
// 58h here, while the BIOS stores scan::kF11 and scan::kF12 for them). The
// ISO key right of the apostrophe (usage 32h) is "Backslash" to a browser as
// its twin on a US keyboard is.
struct Position {
  std::string_view browserCode;
  std::uint8_t pcScan;
};
constexpr auto kPositions = std::to_array<Position>({
    {"", 0x00},
    {"", 0x00},
    {"", 0x00},
    {"", 0x00},  // 0..3: none
    {"KeyA", 0x1E},
    {"KeyB", 0x30},
    {"KeyC", 0x2E},
    {"KeyD", 0x20},
    {"KeyE", 0x12},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyI", 0x17},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"KeyM", 0x32},
    {"KeyN", 0x31},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"KeyQ", 0x10},
    {"KeyR", 0x13},
    {"KeyS", 0x1F},
    {"KeyT", 0x14},
    {"KeyU", 0x16},
    {"KeyV", 0x2F},
    {"KeyW", 0x11},
    {"KeyX", 0x2D},
    {"KeyY", 0x15},
    {"KeyZ", 0x2C},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Enter", 0x1C},
    {"Escape", 0x01},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"Space", 0x39},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Backslash", 0x2B},
    {"", 0x2B},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"CapsLock", 0x3A},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"F11", 0x57},
    {"F12", 0x58},
    {"PrintScreen", 0x00},
    {"ScrollLock", 0x46},
    {"Pause", 0x00},
    {"Insert", 0x52},
    {"Home", 0x47},
    {"PageUp", 0x49},
    {"Delete", 0x53},
    {"End", 0x4F},
    {"PageDown", 0x51},
    {"ArrowRight", 0x4D},
    {"ArrowLeft", 0x4B},
    {"ArrowDown", 0x50},
    {"ArrowUp", 0x48},
    {"NumLock", 0x45},
    {"NumpadDivide", 0x35},
    {"NumpadMultiply", 0x37},
    {"NumpadSubtract", 0x4A},
    {"NumpadAdd", 0x4E},
    {"NumpadEnter", 0x1C},
    {"Numpad1", 0x4F},
    {"Numpad2", 0x50},
    {"Numpad3", 0x51},
    {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},
    {"Numpad6", 0x4D},
    {"Numpad7", 0x47},
    {"Numpad8", 0x48},
    {"Numpad9", 0x49},
    {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53},
    {"IntlBackslash", 0x56},
});
static_assert(kPositions.size() == 0x64 + 1, "one entry per usage up to the ISO key");
static_assert(kPositions[UsageOf(usb::kZ)].browserCode == "KeyZ" &&
                  kPositions[UsageOf(usb::kF12)].browserCode == "F12" &&
                  kPositions[UsageOf(usb::kNumpadDecimal)].browserCode == "NumpadDecimal",
              "the named usages index their own entries");

// A key that types no text, with its BIOS bytes alone and with Shift, Ctrl
// and Alt held.
struct SpecialKey {
  KeyPosition key;
  keys::BiosKey plain, shift, ctrl, alt;
};

namespace scan = keys::scan;
namespace character = keys::character;
using keys::Extended;
using keys::Grey;

constexpr SpecialKey F(int n) {
  auto i = static_cast<std::uint8_t>(n - 1);
  return {usb::Usage(UsageOf(usb::kF1) + n - 1), Extended(scan::kF1 + i),
          Extended(scan::kShiftF1 + i), Extended(scan::kCtrlF1 + i), Extended(scan::kAltF1 + i)};
}

constexpr keys::BiosKey kEnter = keys::key::kEnter, kCtrlEnter = keys::key::kCtrlEnter,
                        kEsc = keys::key::kEsc;

// The BIOS table of the keys the editor and its dialogs read, plus the rest
// of the function and editing keys.
constexpr auto kSpecialKeys = std::to_array<SpecialKey>({
    {usb::kEnter, kEnter, kEnter, kCtrlEnter, Extended(scan::kEnter)},
    {usb::kNumpadEnter, kEnter, kEnter, kCtrlEnter, Extended(scan::kEnter)},
    {usb::kEscape, kEsc, kEsc, kEsc, Extended(scan::kEsc)},
    {usb::kBackspace,
     keys::key::kBackspace,
     keys::key::kBackspace,
     {character::kCtrlBackspace, scan::kBackspace},
     Extended(scan::kBackspace)},
    {usb::kTab, keys::key::kTab, Extended(scan::kTab), Extended(scan::kCtrlTab),
     Extended(scan::kAltTab)},
    F(1),
    F(2),
    F(3),
    F(4),
    F(5),
    F(6),
    F(7),
    F(8),
    F(9),
    F(10),
    {usb::kF11, Extended(scan::kF11), Extended(scan::kShiftF11), Extended(scan::kCtrlF11),
     Extended(scan::kAltF11)},
    {usb::kF12, Extended(scan::kF12), Extended(scan::kShiftF12), Extended(scan::kCtrlF12),
     Extended(scan::kAltF12)},
    {usb::kInsert, Extended(scan::kIns), Extended(scan::kIns), Extended(scan::kCtrlIns),
     Extended(scan::kAltIns)},
    {usb::kHome, Extended(scan::kHome), Extended(scan::kHome), Extended(scan::kCtrlHome),
     Extended(scan::kAltHome)},
    {usb::kPageUp, Extended(scan::kPgUp), Extended(scan::kPgUp), Extended(scan::kCtrlPgUp),
     Extended(scan::kAltPgUp)},
    {usb::kDelete, Extended(scan::kDel), Extended(scan::kDel), Extended(scan::kCtrlDel),
     Extended(scan::kAltDel)},
    {usb::kEnd, Extended(scan::kEnd), Extended(scan::kEnd), Extended(scan::kCtrlEnd),
     Extended(scan::kAltEnd)},
    {usb::kPageDown, Extended(scan::kPgDn), Extended(scan::kPgDn), Extended(scan::kCtrlPgDn),
     Extended(scan::kAltPgDn)},
    {usb::kRight, Extended(scan::kRight), Extended(scan::kRight), Extended(scan::kCtrlRight),
     Extended(scan::kAltRight)},
    {usb::kLeft, Extended(scan::kLeft), Extended(scan::kLeft), Extended(scan::kCtrlLeft),
     Extended(scan::kAltLeft)},
    {usb::kDown, Extended(scan::kDown), Extended(scan::kDown), Grey(scan::kCtrlDown),
     Extended(scan::kAltDown)},
    {usb::kUp, Extended(scan::kUp), Extended(scan::kUp), Grey(scan::kCtrlUp),
     Extended(scan::kAltUp)},
});

// Keypad keys act as the cursor keys when NumLock is off, or Shift is held
// with NumLock on.
constexpr auto kKeypadAsCursor = std::to_array<std::pair<KeyPosition, KeyPosition>>({
    {usb::kNumpad0, usb::kInsert},
    {usb::kNumpad1, usb::kEnd},
    {usb::kNumpad2, usb::kDown},
    {usb::kNumpad3, usb::kPageDown},
    {usb::kNumpad4, usb::kLeft},
    {usb::kNumpad6, usb::kRight},
    {usb::kNumpad7, usb::kHome},
    {usb::kNumpad8, usb::kUp},
    {usb::kNumpad9, usb::kPageUp},
    {usb::kNumpadDecimal, usb::kDelete},
});

// Ctrl with a punctuation key types a control character on a PC.
constexpr auto kCtrlPunctuation = std::to_array<std::pair<KeyPosition, keys::BiosKey>>({
    {usb::kBracketLeft, {0x1B, 0x1A}},
    {usb::kBackslash, {0x1C, 0x2B}},
    {usb::kBracketRight, {0x1D, 0x1B}},
    {usb::kMinus, {0x1F, 0x0C}},
});

const SpecialKey* FindSpecial(KeyPosition key) {
  for (const SpecialKey& special : kSpecialKeys) {
    if (special.key == key) return &special;
  }
  return nullptr;
}

bool IsLetter(KeyPosition position) {
  return UsageOf(position) >= UsageOf(usb::kA) && UsageOf(position) <= UsageOf(usb::kZ);
}

// A typing key with Ctrl (ctrl) or with Alt (not ctrl).
std::optional<keys::BiosKey> TypingKeyWithCtrlOrAlt(KeyPosition position, char layoutLetter,
                                                    bool ctrl) {
  // A letter is the one the user's layout puts on the key (Ctrl+Y is Ctrl+Y on
  // a QWERTZ keyboard too), with the scan code of that letter's key, as a
  // terminal gives it; layouts without Latin letters keep the key position.
  if (layoutLetter >= 'a' && layoutLetter <= 'z') {
    position = usb::Usage(UsageOf(usb::kA) + (layoutLetter - 'a'));
  }
  std::uint8_t scan = PcScanCode(position);
  if (IsLetter(position)) {
    if (ctrl) {
      return keys::BiosKey{static_cast<std::uint8_t>(UsageOf(position) - UsageOf(usb::kA) + 1),
                           scan};
    }
    return Extended(scan);
  }
  int digit = UsageOf(position) - UsageOf(usb::kDigit1);
  if (!ctrl && digit >= 0 && position <= usb::kDigit0) {
    // Alt+1..Alt+0 follow each other in the BIOS.
    return Extended(static_cast<std::uint8_t>(scan::kAltDigit1 + digit));
  }
  if (ctrl) {
    for (auto [key, bios] : kCtrlPunctuation) {
      if (key == position) return bios;
    }
  }
  return std::nullopt;
}

}  // namespace

std::uint8_t PcScanCode(KeyPosition position) {
  auto usage = static_cast<std::size_t>(position);
  return usage < kPositions.size() ? kPositions[usage].pcScan : 0;
}

std::optional<keys::BiosKey> TranslateKeyPress(KeyPosition position, char layoutLetter,
                                               KeyModifiers modifiers) {
  bool alt = modifiers.leftAlt;
  bool ctrl = modifiers.ctrl;
  bool shift = modifiers.shift;
  for (auto [keypad, cursor] : kKeypadAsCursor) {
    if (position == keypad) {
      if (modifiers.numLock && !shift && !ctrl && !alt) return std::nullopt;  // the digit is text
      position = cursor;
      break;
    }
  }
  if (const SpecialKey* special = FindSpecial(position)) {
    if (alt) return special->alt;
    if (ctrl) return special->ctrl;
    if (shift) return special->shift;
    return special->plain;
  }
  // Ctrl and Alt with the typing keys; Ctrl with Alt is AltGr on some
  // layouts and types text.
  if (ctrl == alt) return std::nullopt;
  return TypingKeyWithCtrlOrAlt(position, layoutLetter, ctrl);
}

std::vector<keys::BiosKey> TranslateText(std::string_view text, std::uint8_t scan) {
  std::vector<keys::BiosKey> typed;
  // ASCII types its own byte. Above ASCII only the upper half of CP852 can be
  // typed: the symbols a VGA shows for the control codes (arrows, the house
  // of 7Fh) are glyphs, and typed they would arrive as Esc or a Ctrl key.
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

std::optional<KeyPosition> KeyPositionOfCode(std::string_view code) {
  if (code.empty()) return std::nullopt;
  for (std::size_t usage = 0; usage < kPositions.size(); ++usage) {
    if (kPositions[usage].browserCode == code) return usb::Usage(static_cast<int>(usage));
  }
  return std::nullopt;
}

}  // namespace platform::display
