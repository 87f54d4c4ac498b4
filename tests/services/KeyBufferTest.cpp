// The key reader over the BIOS type-ahead queue.
#include <gtest/gtest.h>

#include "platform/machine/Errors.h"
#include "services/KeyBuffer.h"
#include "tests/support/TestWorld.h"

using services::ReadKeyBuffer;
using testing_support::TestWorld;

namespace {

// The start values are none that the tests expect, so an output left unwritten shows up.
struct Read {
  int scan = -1;
  int character = -1;
  std::string key = "unset";
};

Read Call(TestWorld& w, const std::string& mode) {
  Read r;
  ReadKeyBuffer(w.pc, r.scan, r.character, r.key, mode);
  return r;
}

// The words at 41Ah and 41Ch are the head and tail of a ring of 32 bytes, two for each key. Adding
// 32 keeps the difference positive after a wrap: head 3Ch and tail 1Eh give (30 - 60 + 32) % 32 =
// 2, one key.
int Waiting(TestWorld& w) {
  auto& m = w.pc.RawMemory();
  return ((m.Word(0x41C) - m.Word(0x41A) + 32) % 32) / 2;
}

}  // namespace

TEST(ReadKeyBuffer, WithoutWaitAnEmptyQueueGivesNoKeyAndTheStaleBytesBeforeTheTail) {
  TestWorld w;
  w.pc.StoreKey({'q', 0x10});
  // Taking the key only moves the head; its bytes stay in memory, and the reader still picks them
  // up from the slot before the tail.
  w.pc.GetConsole().PollKey();
  Read r = Call(w, "");
  EXPECT_EQ(r.key, "");
  EXPECT_EQ(r.character, 'q');
  EXPECT_EQ(r.scan, 0x10);
}

TEST(ReadKeyBuffer, WaitAndDropDeliverTheOldestKeyTheNewestBytesAndAnEmptyQueue) {
  TestWorld w;
  // Five repeats of a held arrow key, then a different key, all typed ahead.
  for (int i = 0; i < 5; ++i) w.pc.StoreKey({0, 72});
  w.pc.StoreKey({0xE0, 141});
  Read r = Call(w, "wr");
  // The key text comes from the oldest entry: character 0 makes it two characters, NUL and scan
  // code 72, which is 'H'. Scan and character come from the newest entry instead.
  EXPECT_EQ(r.key, std::string("\0H", 2));
  EXPECT_EQ(r.scan, 141);
  EXPECT_EQ(r.character, 0xE0);
  EXPECT_EQ(Waiting(w), 0);
}

TEST(ReadKeyBuffer, AFullQueueDeliversOneKeyAndDiscardsFourteen) {
  TestWorld w;
  // The ring has 16 slots but holds 15 keys, because equal head and tail mean empty.
  for (int i = 0; i < 15; ++i) w.pc.StoreKey({static_cast<std::uint8_t>('a' + i), 0x1E});
  Read r = Call(w, "R");
  EXPECT_EQ(r.key, "a");
  EXPECT_EQ(r.character, 'a' + 14);
  EXPECT_EQ(Waiting(w), 0);
}

TEST(ReadKeyBuffer, ModeLettersCountInEitherCaseAnywhere) {
  for (const char* mode : {"rw", "Wr", "xRyW", "WR"}) {
    TestWorld w;
    w.pc.StoreKey({'a', 0x1E});
    w.pc.StoreKey({'b', 0x30});
    Read r = Call(w, mode);
    EXPECT_EQ(r.key, "a") << mode;
    EXPECT_EQ(Waiting(w), 0) << mode;
  }
  for (const char* mode : {"", "x"}) {
    TestWorld w;
    w.pc.StoreKey({'a', 0x1E});
    w.pc.StoreKey({'b', 0x30});
    Read r = Call(w, mode);
    EXPECT_EQ(r.key, "a") << mode;
    // Without an R the second key stays in the queue, and the unknown letter x changes nothing.
    EXPECT_EQ(Waiting(w), 1) << mode;
  }
}

TEST(ReadKeyBuffer, WaitBlocksUntilAKeyIsStored) {
  TestWorld w;
  // The key waits at the display, not in the queue, so the call starts with an empty queue and has
  // to wait for it.
  w.display.AddKey({'k', 0x25});
  Read r = Call(w, "W");
  EXPECT_EQ(r.key, "k");
  EXPECT_EQ(r.scan, 0x25);
  // With nothing left to come, waiting ends the scripted run.
  EXPECT_THROW(Call(w, "W"), platform::machine::ScriptEnded);
}

TEST(ReadKeyBuffer, ATailOf1EhTakesTheBytesFromTheLastSlot) {
  TestWorld w;
  auto& m = w.pc.RawMemory();
  // Equal head and tail make the queue empty, placed at its last slot.
  m.SetWord(0x41A, 0x3C);
  m.SetWord(0x41C, 0x3C);
  w.pc.StoreKey({'z', 0x2C});  // lands in slot 043Ch, tail wraps to 1Eh
  EXPECT_EQ(m.Word(0x41C), 0x1E);
  // Two bytes below the tail 1Eh would be 1Ch, outside the ring, so the reader has to wrap round
  // to 3Ch to find the newest key.
  Read r = Call(w, "r");
  EXPECT_EQ(r.character, 'z');
  EXPECT_EQ(r.scan, 0x2C);
  EXPECT_EQ(r.key, "z");
}
