// The DOS kernel's directory searches (int 21h AH=4Eh find first, 4Fh find
// next): the matching entries of a search are listed once, at find first,
// and handed out one by one into the disk transfer area.
#include <string>

#include "platform/machine/DosKernel.h"
#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

namespace {

// The 21 reserved bytes of the disk transfer area carry which search this
// is, so that find next goes on.
constexpr std::uint16_t kSearchId = dta::kReserved;       // uint32
constexpr std::uint16_t kSignature = dta::kReserved + 4;  // uint32, marks an id this machine wrote
constexpr std::uint32_t kSearchSignature = 0x534B4E5A;    // "ZNKS"

// Searches a program starts but never reads to the end are dropped, oldest
// first, beyond this many, so that memory stays flat over long runs.
constexpr std::size_t kMaxOpenSearches = 16;

void PutWord(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void PutDword(std::string& bytes, std::size_t at, std::uint32_t value) {
  PutWord(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t GetDword(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

FarPtr Offset(FarPtr base, std::uint16_t by) {
  return {base.segment, static_cast<std::uint16_t>(base.offset + by)};
}

}  // namespace

std::uint32_t DosKernel::SearchOfTransferArea() const {
  std::string reserved = memory_.Read(dta_, dta::kAttribute);
  return GetDword(reserved, kSignature) == kSearchSignature ? GetDword(reserved, kSearchId) : 0;
}

// Search name at DS:DX, attribute mask CX.
void DosKernel::FindFirst(RegisterBlock& r) {
  // A new search in this transfer area ends the one it held.
  searches_.erase(SearchOfTransferArea());
  std::uint32_t id = 0;
  std::vector<dos::DosEntry> entries;
  std::uint16_t error = fileSystem_.Find(memory_.ReadString({cpu_.ds, r.dx}), r.cx, entries);
  if (!error) {
    id = nextSearchId_++;
    if (nextSearchId_ == 0) nextSearchId_ = 1;
    searches_[id] = Search{.entries = std::move(entries), .next = 0};
    while (searches_.size() > kMaxOpenSearches) searches_.erase(searches_.begin());
  }
  std::string mark(8, '\0');
  PutDword(mark, kSearchId, id);
  PutDword(mark, kSignature, kSearchSignature);
  memory_.Write(dta_, mark);
  if (error) return Fail(r, error);
  ReportNextEntry(r, id);
}

void DosKernel::FindNext(RegisterBlock& r) {
  ReportNextEntry(r, SearchOfTransferArea());
}

void DosKernel::ReportNextEntry(RegisterBlock& r, std::uint32_t id) {
  auto search = searches_.find(id);
  if (search == searches_.end() || search->second.next >= search->second.entries.size()) {
    if (search != searches_.end()) searches_.erase(search);
    return Fail(r, dos::kNoMoreFiles);
  }
  const dos::DosEntry& entry = search->second.entries[search->second.next++];
  std::string fields(dta::kName - dta::kAttribute, '\0');
  fields[0] = static_cast<char>(entry.attribute);
  PutWord(fields, dta::kTime - dta::kAttribute, entry.time);
  PutWord(fields, dta::kDate - dta::kAttribute, entry.date);
  PutDword(fields, dta::kSize - dta::kAttribute, entry.size);
  memory_.Write(Offset(dta_, dta::kAttribute), fields);
  memory_.Write(Offset(dta_, dta::kName), entry.name.substr(0, dta::kNameCharacters) + '\0');
  if (search->second.next == search->second.entries.size()) searches_.erase(search);
  r.ax = 0;
  SetCarry(r, false);
}

}  // namespace platform::machine
