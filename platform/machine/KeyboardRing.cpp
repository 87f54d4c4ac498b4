// The BIOS keyboard ring: keys in at the tail, out at the head, both words
// wrapping from the last slot to the first.
#include "platform/machine/KeyboardRing.h"

namespace platform::machine {

namespace {

constexpr std::uint16_t kRingStart = KeyboardRingOffset(bios::kKeyboardRing);
constexpr std::uint16_t kRingEnd = KeyboardRingOffset(bios::kKeyboardRingEnd);
constexpr std::uint8_t kEnhancedKeyboard = 0x10;

// The slot after the one at offset (relative to 0040h).
std::uint16_t NextSlot(std::uint16_t offset) {
  auto next = static_cast<std::uint16_t>(offset + 2);
  return next >= kRingEnd ? kRingStart : next;
}

}  // namespace

void KeyboardRing::PowerOn() {
  memory_.SetWord(bios::kKeyboardHead, kRingStart);
  memory_.SetWord(bios::kKeyboardTail, kRingStart);
  memory_.SetByte(bios::kKeyboardFlags3, kEnhancedKeyboard);
}

bool KeyboardRing::Empty() const {
  return memory_.Word(bios::kKeyboardHead) == memory_.Word(bios::kKeyboardTail);
}

bool KeyboardRing::Store(keys::BiosKey key) {
  std::uint16_t tail = memory_.Word(bios::kKeyboardTail);
  std::uint16_t next = NextSlot(tail);
  if (next == memory_.Word(bios::kKeyboardHead)) return false;  // full: the key is lost
  memory_.SetByte(0x400 + tail, key.character);
  memory_.SetByte(0x400 + tail + 1, key.scan);
  memory_.SetWord(bios::kKeyboardTail, next);
  return true;
}

std::optional<keys::BiosKey> KeyboardRing::Take() {
  if (Empty()) return std::nullopt;
  std::uint16_t head = memory_.Word(bios::kKeyboardHead);
  keys::BiosKey key{memory_.Byte(0x400 + head), memory_.Byte(0x400 + head + 1)};
  memory_.SetWord(bios::kKeyboardHead, NextSlot(head));
  return key;
}

bool KeyboardRing::Enhanced() const {
  return (memory_.Byte(bios::kKeyboardFlags3) & kEnhancedKeyboard) != 0;
}

}  // namespace platform::machine
