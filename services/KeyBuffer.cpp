// The key reader works on the BIOS type-ahead queue in the data area: head
// and tail words relative to segment 0040h, sixteen 2-byte slots from 041Eh.
#include "services/KeyBuffer.h"

#include "platform/machine/Memory.h"
#include "platform/text/AsciiCase.h"

namespace services {

namespace {

namespace bios = platform::machine::bios;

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
    int head = ReadQueueWord(pc, bios::kKeyboardHead);
    while (ReadQueueWord(pc, bios::kKeyboardTail) == head) {
    }
  }

  // The newest key lies in the slot just before the tail.
  int tail = ReadQueueWord(pc, bios::kKeyboardTail);
  auto slot = static_cast<std::uint16_t>(bios::kKeyboardRing + tail % 32);
  scan = pc.PeekByte(0, slot + 1);
  character = pc.PeekByte(0, slot);

  platform::machine::Console& console = pc.GetConsole();
  key = console.PollKey();

  if (dropRest) {
    int head = ReadQueueWord(pc, bios::kKeyboardHead);
    int waiting = ((tail - head + 32) % 32) / 2;
    for (int i = 0; i < waiting; ++i) console.PollKey();
  }
}

bool KeyWaiting(platform::machine::Pc& pc) {
  return ReadQueueWord(pc, bios::kKeyboardHead) != ReadQueueWord(pc, bios::kKeyboardTail);
}

}  // namespace services
