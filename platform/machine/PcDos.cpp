// The DOS services (int 21h: drive, directory, disk transfer area and
// directory searches), the diskette BIOS verify (int 13h) and the CMOS
// diskette byte of the emulated PC. Binary files are in PcBinaryFiles.cpp.
#include <string>

#include "platform/machine/Pc.h"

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

constexpr std::uint16_t kInvalidFunction = 1;
constexpr std::uint8_t kDisketteNotReady = 0x80;
constexpr std::uint8_t kType144 = 4;  // CMOS type of a 1.44 MB diskette drive

void SetCarry(RegisterBlock& r, bool carry) {
  r.flags = carry ? (r.flags | kCarryFlag) : (r.flags & ~kCarryFlag);
}

void Fail(RegisterBlock& r, std::uint16_t error) {
  r.ax = error;
  SetCarry(r, true);
}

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

// The drive letter (0 = A:) of a physical diskette unit, or -1. With A: and
// B: both configured, unit 0 is A: and unit 1 is B:; a machine with one
// diskette drive has unit 0 alone, whichever letter it was configured under
// (DOS lets the one drive act as A: or B:, the byte at 0504h says which).
int DisketteOfUnit(const dos::DosFileSystem& fileSystem, int unit) {
  bool a = fileSystem.IsDisketteDrive(0);
  bool b = fileSystem.IsDisketteDrive(1);
  if (a && b) return unit < 2 ? unit : -1;
  if (unit != 0 || !(a || b)) return -1;
  return a ? 0 : 1;
}

}  // namespace

void Pc::DosInterrupt(RegisterBlock& r) {
  switch (High(r.ax)) {
    case 0x19:  // current drive
      r.ax = Word(High(r.ax), static_cast<std::uint8_t>(fileSystem_.CurrentDrive()));
      break;
    case 0x1A:  // set the disk transfer area
      dta_ = {cpu_.ds, r.dx};
      break;
    case 0x2F:  // get the disk transfer area
      cpu_.es = dta_.segment;
      r.bx = dta_.offset;
      break;
    case 0x47: {  // current directory of drive DL (0 = current, 1 = A:)
      int drive = Low(r.dx) == 0 ? fileSystem_.CurrentDrive() : Low(r.dx) - 1;
      auto directory = fileSystem_.CurrentDirectory(drive);
      if (!directory) return Fail(r, dos::kInvalidDrive);
      WriteBytes({cpu_.ds, r.si}, *directory + '\0');
      r.ax = 0x0100;
      SetCarry(r, false);
      break;
    }
    case 0x4E:
      DosFind(r, true);
      break;
    case 0x4F:
      DosFind(r, false);
      break;
    default:
      Fail(r, kInvalidFunction);
      break;
  }
}

void Pc::DosFind(RegisterBlock& r, bool first) {
  std::string reserved = ReadBytes(dta_, kDtaAttribute);
  std::uint32_t id =
      GetDword(reserved, kDtaSignature) == kSearchSignature ? GetDword(reserved, kDtaSearchId) : 0;
  if (first) {
    // A new search in this transfer area ends the one it held.
    searches_.erase(id);
    id = 0;
    std::vector<dos::DosEntry> entries;
    std::uint16_t error = fileSystem_.Find(ReadString({cpu_.ds, r.dx}), r.cx, entries);
    if (!error) {
      id = nextSearchId_++;
      if (nextSearchId_ == 0) nextSearchId_ = 1;
      searches_[id] = Search{.entries = std::move(entries), .next = 0};
      while (searches_.size() > kMaxOpenSearches) searches_.erase(searches_.begin());
    }
    std::string mark(8, '\0');
    PutDword(mark, kDtaSearchId, id);
    PutDword(mark, kDtaSignature, kSearchSignature);
    WriteBytes(dta_, mark);
    if (error) return Fail(r, error);
  }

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
  WriteBytes(Offset(dta_, kDtaAttribute), fields);
  WriteBytes(Offset(dta_, kDtaName), entry.name.substr(0, 12) + '\0');
  if (search->second.next == search->second.entries.size()) searches_.erase(search);
  r.ax = 0;
  SetCarry(r, false);
}

void Pc::DiskInterrupt(RegisterBlock& r) {
  if (High(r.ax) != 0x04) return Fail(r, Word(kInvalidFunction, 0));
  // Verify sectors: a diskette is "in" when the drive's folder is there.
  int drive = DisketteOfUnit(fileSystem_, Low(r.dx));
  if (drive >= 0 && fileSystem_.DriveReady(drive)) {
    r.ax = Word(0, Low(r.ax));
    SetCarry(r, false);
  } else {
    Fail(r, Word(kDisketteNotReady, 0));
  }
}

std::uint8_t Pc::CmosDisketteTypes() const {
  std::uint8_t first = DisketteOfUnit(fileSystem_, 0) >= 0 ? kType144 : 0;
  std::uint8_t second = DisketteOfUnit(fileSystem_, 1) >= 0 ? kType144 : 0;
  return static_cast<std::uint8_t>(first << 4 | second);
}

}  // namespace platform::machine
