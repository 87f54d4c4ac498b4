// The browser's KeyboardEvent.code and SDL's scancode name the same key
// positions: each pair below, one key of each part of the keyboard, reaches
// the same position and so the same BIOS key, with every modifier the
// translation reads. SDL's own numbering is the oracle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/display/KeyTranslation.h"

namespace platform::display {
namespace {

namespace scan = keys::scan;
using keys::BiosKey;
using keys::Extended;
using keys::Grey;

TEST(KeyPosition, BrowserCodesAndSdlScancodesReachTheSameBiosKeys) {
  struct Case {
    const char* code;
    SDL_Scancode scancode;
    KeyModifiers modifiers;
    // The letter the user's layout puts on this position, or 0 where the case has none. Ctrl and
    // Alt go by it: the Z position with 'y' gives 0x19 and 0x15, the control code and scan code of
    // Y, not those of Z.
    char layoutLetter;
    // Empty when the press itself gives no BIOS key because its character comes separately as
    // text, as for a plain A or Space.
    std::optional<BiosKey> bios;
  };
  // Alt here is the left one only; AltGr types text instead, as the window's own key cases show.
  const KeyModifiers none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.leftAlt = true},
      numLock{.numLock = true};
  // Digit 0 stands after 9 on the keyboard, so it is the tenth of its row and its Alt code is that
  // of 1 plus 9; F10 is counted from F1 in the same way. Extended keys carry character 0, Grey
  // ones 0xE0, which is why Ctrl with Up or Down differs from the plain arrows.
  const auto cases = std::to_array<Case>({
      {"KeyA", SDL_SCANCODE_A, none, 'a', std::nullopt},  // types text
      {"KeyA", SDL_SCANCODE_A, ctrl, 'a', BiosKey{0x01, 0x1E}},
      {"KeyZ", SDL_SCANCODE_Z, ctrl, 'y', BiosKey{0x19, 0x15}},  // QWERTZ: Ctrl+Y
      {"KeyX", SDL_SCANCODE_X, alt, 'x', Extended(0x2D)},
      {"Digit1", SDL_SCANCODE_1, alt, 0, Extended(scan::kAltDigit1)},
      {"Digit0", SDL_SCANCODE_0, alt, 0, Extended(scan::kAltDigit1 + 9)},
      {"Enter", SDL_SCANCODE_RETURN, none, 0, keys::key::kEnter},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER, ctrl, 0, keys::key::kCtrlEnter},
      {"Escape", SDL_SCANCODE_ESCAPE, none, 0, keys::key::kEsc},
      {"Backspace", SDL_SCANCODE_BACKSPACE, none, 0, keys::key::kBackspace},
      {"Tab", SDL_SCANCODE_TAB, shift, 0, Extended(scan::kTab)},
      {"BracketLeft", SDL_SCANCODE_LEFTBRACKET, ctrl, 0, BiosKey{0x1B, 0x1A}},
      {"Backslash", SDL_SCANCODE_BACKSLASH, ctrl, 0, BiosKey{0x1C, 0x2B}},
      {"Minus", SDL_SCANCODE_MINUS, ctrl, 0, BiosKey{0x1F, 0x0C}},
      {"F1", SDL_SCANCODE_F1, none, 0, Extended(scan::kF1)},
      {"F10", SDL_SCANCODE_F10, alt, 0, Extended(scan::kAltF1 + 9)},
      {"F12", SDL_SCANCODE_F12, ctrl, 0, Extended(scan::kCtrlF12)},
      {"Insert", SDL_SCANCODE_INSERT, none, 0, Extended(scan::kIns)},
      {"Home", SDL_SCANCODE_HOME, ctrl, 0, Extended(scan::kCtrlHome)},
      {"PageUp", SDL_SCANCODE_PAGEUP, ctrl, 0, Extended(scan::kCtrlPgUp)},
      {"PageDown", SDL_SCANCODE_PAGEDOWN, ctrl, 0, Extended(scan::kCtrlPgDn)},
      {"Delete", SDL_SCANCODE_DELETE, none, 0, Extended(scan::kDel)},
      {"End", SDL_SCANCODE_END, ctrl, 0, Extended(scan::kCtrlEnd)},
      {"ArrowRight", SDL_SCANCODE_RIGHT, ctrl, 0, Extended(scan::kCtrlRight)},
      {"ArrowLeft", SDL_SCANCODE_LEFT, none, 0, Extended(scan::kLeft)},
      {"ArrowDown", SDL_SCANCODE_DOWN, ctrl, 0, Grey(scan::kCtrlDown)},
      {"ArrowUp", SDL_SCANCODE_UP, ctrl, 0, Grey(scan::kCtrlUp)},
      {"Numpad8", SDL_SCANCODE_KP_8, none, 0, Extended(scan::kUp)},
      {"Numpad8", SDL_SCANCODE_KP_8, numLock, 0, std::nullopt},  // the digit is text
      {"NumpadDecimal", SDL_SCANCODE_KP_PERIOD, none, 0, Extended(scan::kDel)},
      {"Space", SDL_SCANCODE_SPACE, none, 0, std::nullopt},
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<KeyPosition> position = KeyPositionOfCode(c.code);
    // An assertion rather than an expectation, because the lines below dereference the position.
    ASSERT_TRUE(position.has_value());
    // The two enumerations must agree number for number; the casts let values of different types
    // be compared.
    EXPECT_EQ(static_cast<int>(*position), static_cast<int>(c.scancode));
    // With the numbers equal, translating the browser's position covers the SDL key as well.
    EXPECT_EQ(TranslateKeyPress(*position, c.layoutLetter, c.modifiers), c.bios);
  }
}

TEST(KeyPosition, ScanCodesFollowThePositionAndCodesThePcLacksNameNone) {
  struct Case {
    const char* code;
    // The scan code depends on the position alone, so no layout letter or modifier is given. 0x00
    // means a known position without a scan code, as for PrintScreen, which is not the same as a
    // name that gives no position.
    std::uint8_t pcScan;
  };
  const auto cases = std::to_array<Case>({
      {"KeyQ", 0x10},
      {"Space", 0x39},
      {"Backquote", 0x29},
      {"IntlBackslash", 0x56},
      {"F11", 0x57},
      {"Numpad5", 0x4C},
      {"PrintScreen", 0x00},
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::optional<KeyPosition> position = KeyPositionOfCode(c.code);
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(PcScanCode(*position), c.pcScan);
  }
  // Names must match whole and in exact case: "keya" and "KeyA " with its trailing space are
  // refused, as is the empty name. MetaLeft and AudioVolumeUp are genuine browser codes that have
  // no position here.
  for (const char* code : {"", "MetaLeft", "AudioVolumeUp", "keya", "KeyA "}) {
    EXPECT_FALSE(KeyPositionOfCode(code).has_value()) << code;
  }
}

}  // namespace
}  // namespace platform::display
