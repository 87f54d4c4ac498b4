// The DOS kernel's directory searches (int 21h AH=4Eh find first, 4Fh find
// next): the matching entries of a search are listed once, at find first,
// and handed out one by one into the disk transfer area.
#include <string>

#include "platform/machine/DosKernel.h"

namespace platform::machine {

namespace {

// Layout of the disk transfer area a search fills, as DOS lays it out. The
// 21 reserved bytes carry which search this is, so that find next goes on.
constexpr std::uint16_t kDtaSearchId = 0;   // uint32
constexpr std::uint16_t kDtaSignature = 4;  // uint32, marks an id this machine wrote
constexpr std::uint16_t kDtaAttribute = 21;
constexpr std::uint16_t kDtaTime = 22;
constexpr std::uint16_t kDtaDate = 24;
constexpr std::uint16_t kDtaSize = 26;
constexpr std::uint16_t kDtaName = 30;                  // zero-terminated, 13 bytes
constexpr std::uint32_t kSearchSignature = 0x534B4E5A;  // "ZNKS"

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
  std::string reserved = memory_.Read(dta_, kDtaAttribute);
  return GetDword(reserved, kDtaSignature) == kSearchSignature ? GetDword(reserved, kDtaSearchId)
                                                               : 0;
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
  PutDword(mark, kDtaSearchId, id);
  PutDword(mark, kDtaSignature, kSearchSignature);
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
  std::string fields(kDtaName - kDtaAttribute, '\0');
  fields[0] = static_cast<char>(entry.attribute);
  PutWord(fields, kDtaTime - kDtaAttribute, entry.time);
  PutWord(fields, kDtaDate - kDtaAttribute, entry.date);
  PutDword(fields, kDtaSize - kDtaAttribute, entry.size);
  memory_.Write(Offset(dta_, kDtaAttribute), fields);
  memory_.Write(Offset(dta_, kDtaName), entry.name.substr(0, 12) + '\0');
  if (search->second.next == search->second.entries.size()) searches_.erase(search);
  r.ax = 0;
  SetCarry(r, false);
}

}  // namespace platform::machine
