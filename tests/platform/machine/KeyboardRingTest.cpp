// The BIOS keyboard ring on its own: a memory and the ring over it.
#include <gtest/gtest.h>

#include "platform/machine/KeyboardRing.h"
#include "platform/machine/Memory.h"

using platform::machine::KeyboardRing;
using platform::machine::Memory;

TEST(KeyboardRing, PowerOnLaysOutAnEmptyRingOfAnEnhancedKeyboard) {
  Memory memory;
  KeyboardRing ring(memory);
  ring.PowerOn();
  EXPECT_EQ(memory.Word(0x41A), 0x1E);
  EXPECT_EQ(memory.Word(0x41C), 0x1E);
  EXPECT_TRUE(ring.Empty());
  EXPECT_TRUE(ring.Enhanced());
  EXPECT_FALSE(ring.Take());
  EXPECT_EQ(memory.Word(0x41A), 0x1E);  // taking from an empty ring moves nothing
  memory.SetByte(0x496, 0);
  EXPECT_FALSE(ring.Enhanced());
}

TEST(KeyboardRing, HoldsFifteenKeysInOrderWhereverTheHeadStands) {
  // Head offsets relative to 0040h: the first slot, the middle, the last slot.
  for (std::uint16_t head : {0x1E, 0x2C, 0x3C}) {
    Memory memory;
    KeyboardRing ring(memory);
    memory.SetWord(0x41A, head);
    memory.SetWord(0x41C, head);
    for (int i = 0; i < 15; ++i) {
      EXPECT_TRUE(ring.Store({static_cast<std::uint8_t>('a' + i), static_cast<std::uint8_t>(i)}))
          << "head " << head << ", key " << i;
    }
    EXPECT_FALSE(ring.Store({'z', 0x2C})) << "head " << head;
    for (int i = 0; i < 15; ++i) {
      auto key = ring.Take();
      ASSERT_TRUE(key) << "head " << head << ", key " << i;
      EXPECT_EQ(key->character, 'a' + i);
      EXPECT_EQ(key->scan, i);
    }
    EXPECT_TRUE(ring.Empty());
    // Both words went fifteen slots on: round the ring to the slot before the start.
    std::uint16_t before = head == 0x1E ? 0x3C : head - 2;
    EXPECT_EQ(memory.Word(0x41A), before);
    EXPECT_EQ(memory.Word(0x41C), before);
  }
}

TEST(KeyboardRing, ReadsAndWritesTheRingInMemoryOnly) {
  Memory memory;
  KeyboardRing ring(memory);
  ring.PowerOn();
  ring.Store({'a', 0x1E});
  EXPECT_EQ(memory.Byte(0x41E), 'a');
  EXPECT_EQ(memory.Byte(0x41F), 0x1E);
  EXPECT_EQ(memory.Word(0x41C), 0x20);
  // A key a program puts into the ring itself is taken like any other.
  memory.SetByte(0x420, 'b');
  memory.SetByte(0x421, 0x30);
  memory.SetWord(0x41C, 0x22);
  ASSERT_TRUE(ring.Take());
  auto key = ring.Take();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->character, 'b');
  EXPECT_EQ(key->scan, 0x30);
  EXPECT_TRUE(ring.Empty());
}
