// The DOS directory search as the services use it: a transfer area of their
// own, a zero-terminated search name in conventional memory, find first and
// find next through int 21h.
//
// Ownership: a DtaScope points the disk transfer area at its buffer for as
// long as it lives and gives the previous one back when it goes, so no
// search is ever left writing into memory that has been freed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine/Pc.h"

namespace services {

// DOS's own limit for a search name, 64 characters and the zero; longer names
// work here and get a buffer of their size.
inline constexpr std::uint32_t kSearchNameBytes = 65;

class DtaScope {
 public:
  explicit DtaScope(platform::machine::Pc& pc);
  ~DtaScope();
  DtaScope(const DtaScope&) = delete;
  DtaScope& operator=(const DtaScope&) = delete;

  platform::machine::FarPtr Address() const { return buffer_.Address(); }

 private:
  platform::machine::Pc& pc_;
  platform::machine::MemoryBlock buffer_;
  platform::machine::FarPtr previous_;
};

// The name, a zero byte and blanks up to at least 65 bytes.
platform::machine::MemoryBlock SearchNameBuffer(platform::machine::Pc& pc, const std::string& name);

// Find first (AX = 4E00h) with the attribute mask; returns AX after the call.
std::uint16_t FindFirst(platform::machine::Pc& pc, const platform::machine::MemoryBlock& name,
                        std::uint16_t attributes);
// Find next (AX = 4F00h); returns AX after the call.
std::uint16_t FindNext(platform::machine::Pc& pc);

}  // namespace services
