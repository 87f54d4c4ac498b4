/*
 * Runs the int 21h calls of a directory search, each with a fresh register block. DOS writes every
 * match into the current transfer area, so a DtaScope has to be alive before FindFirst is called.
 * FindNext takes no name, as it continues from the search state DOS keeps in that area.
 */
#include "services/DosSearch.h"

#include <algorithm>

namespace services {

DtaScope::DtaScope(platform::machine::Pc& pc) : pc_(pc), buffer_(pc.Allocate(kDtaBytes)) {
  // The old address has to be fetched before the new one is set; function 2Fh returns it in ES:BX.
  platform::machine::RegisterBlock get;
  get.ax = 0x2F00;
  get.ds = get.es = 0xFFFF;
  pc_.Interrupt(0x21, get);
  previous_ = {get.es, get.bx};

  platform::machine::RegisterBlock set;
  set.ax = 0x1A00;
  set.ds = buffer_.Segment();
  set.dx = buffer_.Address().offset;
  set.es = 0xFFFF;
  pc_.Interrupt(0x21, set);
}

DtaScope::~DtaScope() {
  platform::machine::RegisterBlock set;
  set.ax = 0x1A00;
  set.ds = previous_.segment;
  set.dx = previous_.offset;
  set.es = 0xFFFF;
  pc_.Interrupt(0x21, set);
}

platform::machine::MemoryBlock SearchNameBuffer(platform::machine::Pc& pc,
                                                const std::string& name) {
  auto size =
      std::max<std::uint32_t>(kSearchNameBytes, static_cast<std::uint32_t>(name.size()) + 1);
  platform::machine::MemoryBlock buffer = pc.Allocate(size);
  std::string bytes = name + '\0';
  // A 10-character name takes 11 bytes with its zero and gets 54 blanks; a 70-character name gets
  // 71 bytes and no blanks.
  bytes.resize(size, ' ');
  pc.WriteBytes(buffer.Address(), bytes);
  return buffer;
}

std::uint16_t FindFirst(platform::machine::Pc& pc, const platform::machine::MemoryBlock& name,
                        std::uint16_t attributes) {
  platform::machine::RegisterBlock r;
  r.ax = 0x4E00;
  r.cx = attributes;
  r.ds = name.Segment();
  r.dx = name.Address().offset;
  r.es = 0xFFFF;
  pc.Interrupt(0x21, r);
  return r.ax;
}

std::uint16_t FindNext(platform::machine::Pc& pc) {
  platform::machine::RegisterBlock r;
  r.ax = 0x4F00;
  r.ds = r.es = 0xFFFF;
  pc.Interrupt(0x21, r);
  return r.ax;
}

}  // namespace services
