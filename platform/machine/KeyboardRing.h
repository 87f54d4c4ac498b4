// The BIOS keyboard ring of the emulated PC: sixteen two-byte slots at
// 0040:001E..003D with head and tail words at 0040:001A and 0040:001C, as the
// keyboard interrupt fills it and int 16h empties it.
//
// Ownership: part of the Pc, reached with Pc::Keyboard(). It is a view over
// the Pc's memory: the ring, its head and tail and the keyboard flags live
// there and nowhere else. PowerOn() lays out the empty ring once, when the Pc
// is built; Store and Take then move keys in and out at any time.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys/BiosKey.h"
#include "platform/machine/Memory.h"

namespace platform::machine {

// Offset of a BIOS data address relative to segment 0040h, as the keyboard
// head and tail words hold it.
constexpr std::uint16_t KeyboardRingOffset(std::uint16_t biosAddress) {
  return static_cast<std::uint16_t>(biosAddress - 0x400);
}

class KeyboardRing {
 public:
  explicit KeyboardRing(Memory& memory) : memory_(memory) {}

  // An empty ring (head and tail at its first slot) on an enhanced keyboard.
  void PowerOn();

  bool Empty() const;
  // Stores a key as the keyboard interrupt would: character byte, then scan
  // byte. A full ring (fifteen keys; one slot always stays free) drops the
  // key and gives false.
  bool Store(keys::BiosKey key);
  // Takes the oldest key out of the ring.
  std::optional<keys::BiosKey> Take();
  // Bit 4 of 0040:0096: the keyboard has the keys of the enhanced layout.
  bool Enhanced() const;

 private:
  Memory& memory_;
};

}  // namespace platform::machine
