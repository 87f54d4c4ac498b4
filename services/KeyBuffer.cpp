// The key reader works on the BIOS type-ahead queue in the data area: head
// and tail words relative to segment 0040h, sixteen 2-byte slots from 041Eh.
#include "services/KeyBuffer.h"

#include "platform/text/AsciiCase.h"

namespace services {

namespace {

constexpr std::uint16_t kHead = 0x041A;
constexpr std::uint16_t kTail = 0x041C;
constexpr std::uint16_t kRing = 0x041E;

// Each word is read as two bytes, low then high.
int ReadQueueWord(platform::machine::Pc& pc, std::uint16_t address) {
  return pc.PeekByte(0, address) + 256 * pc.PeekByte(0, address + 1);
}

}  // namespace

void ReadKeyBuffer(platform::machine::Pc& pc, int& scan, int& character, std::string& key,
                   const std::string& mode) {
  const std::string upper = platform::text::UpperAscii(mode);
  bool wait = upper.find('W') != std::string::npos;
  bool dropRest = upper.find('R') != std::string::npos;

  if (wait) {
    int head = ReadQueueWord(pc, kHead);
    while (ReadQueueWord(pc, kTail) == head) {
    }
  }

  // The newest key lies in the slot just before the tail.
  int tail = ReadQueueWord(pc, kTail);
  auto slot = static_cast<std::uint16_t>(kRing + tail % 32);
  scan = pc.PeekByte(0, slot + 1);
  character = pc.PeekByte(0, slot);

  platform::machine::Console& console = pc.GetConsole();
  key = console.PollKey();

  if (dropRest) {
    int head = ReadQueueWord(pc, kHead);
    int waiting = ((tail - head + 32) % 32) / 2;
    for (int i = 0; i < waiting; ++i) console.PollKey();
  }
}

}  // namespace services
