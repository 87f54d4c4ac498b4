/*
 * Runs DOS directory searches through int 21h. Find first leaves its match and search state in the
 * current transfer area and find next continues from there, so one DtaScope must stay alive across
 * both. Nested scopes must end in reverse order, since each restores the area it found.
 */
#include "services/DosSearch.h"

#include <algorithm>

#include "platform/machine/ProgramInterface.h"

namespace services {

namespace int21 = platform::machine::int21;
using platform::machine::kKeepSegment;
using platform::machine::RegisterBlock;
using platform::machine::Word;

namespace {

RegisterBlock SetTransferArea(platform::machine::FarPtr area) {
  return {.ax = Word(int21::kSetTransferArea, 0),
          .dx = area.offset,
          .ds = area.segment,
          .es = kKeepSegment};
}

}  // namespace

DtaScope::DtaScope(platform::machine::Pc& pc)
    : pc_(pc), buffer_(pc.Allocate(platform::machine::dta::kBytes)) {
  RegisterBlock get{.ax = Word(int21::kGetTransferArea, 0), .ds = kKeepSegment, .es = kKeepSegment};
  pc_.Interrupt(int21::kVector, get);
  // DOS returns the current area in ES:BX; it must be read before the next call replaces it.
  previous_ = {get.es, get.bx};

  RegisterBlock set = SetTransferArea(buffer_.Address());
  pc_.Interrupt(int21::kVector, set);
}

DtaScope::~DtaScope() {
  // This runs before buffer_ is destroyed, so DOS no longer points at the buffer when it is
  // released.
  RegisterBlock set = SetTransferArea(previous_);
  pc_.Interrupt(int21::kVector, set);
}

platform::machine::MemoryBlock SearchNameBuffer(platform::machine::Pc& pc,
                                                const std::string& name) {
  auto size =
      std::max<std::uint32_t>(kSearchNameBytes, static_cast<std::uint32_t>(name.size()) + 1);
  platform::machine::MemoryBlock buffer = pc.Allocate(size);
  std::string bytes = name + '\0';
  // A 6-character name takes 7 bytes with its zero and gets 58 blanks; a 70-character name fills
  // its 71 bytes exactly.
  bytes.resize(size, ' ');
  pc.WriteBytes(buffer.Address(), bytes);
  return buffer;
}

std::uint16_t FindFirst(platform::machine::Pc& pc, const platform::machine::MemoryBlock& name,
                        std::uint16_t attributes) {
  RegisterBlock r{.ax = Word(int21::kFindFirst, 0),
                  .cx = attributes,
                  .dx = name.Address().offset,
                  .ds = name.Segment(),
                  .es = kKeepSegment};
  pc.Interrupt(int21::kVector, r);
  return r.ax;
}

std::uint16_t FindNext(platform::machine::Pc& pc) {
  // A second FindFirst in the same area overwrites the state this call resumes from.
  RegisterBlock r{.ax = Word(int21::kFindNext, 0), .ds = kKeepSegment, .es = kKeepSegment};
  pc.Interrupt(int21::kVector, r);
  return r.ax;
}

}  // namespace services
