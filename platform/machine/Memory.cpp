// Reads and writes of byte runs and strings in real-mode memory.
#include "platform/machine/Memory.h"

#include <algorithm>

#include "platform/machine/Errors.h"

namespace platform::machine {

std::string Memory::Read(FarPtr from, std::size_t count) const {
  std::uint32_t at = Linear(from.segment, from.offset);
  // The start is at most FFFF:FFFF, linear 10FFEFh and still inside memory, so only count can
  // carry the run past the end.
  if (at + count > kMemoryBytes) Fatal("memory", "read beyond the end of memory");
  return {reinterpret_cast<const char*>(Data(at)), count};
}

void Memory::Write(FarPtr to, std::string_view bytes) {
  std::uint32_t at = Linear(to.segment, to.offset);
  // Checked before the copy, so a refused write changes nothing.
  if (at + bytes.size() > kMemoryBytes) Fatal("memory", "write beyond the end of memory");
  std::copy(bytes.begin(), bytes.end(), Data(at));
}

std::string Memory::ReadString(FarPtr ptr) const {
  std::string out;
  // Steps linear addresses, so a string runs on past offset FFFFh instead of wrapping in its
  // segment; one without a zero stops quietly at the end of memory.
  for (std::uint32_t at = Linear(ptr.segment, ptr.offset); at < kMemoryBytes; ++at) {
    std::uint8_t byte = Byte(at);
    if (byte == 0) break;
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace platform::machine
