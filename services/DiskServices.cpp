#include "services/DiskServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/text/AsciiCase.h"
#include "services/DosSearch.h"

namespace services {

namespace {

constexpr std::uint16_t kDirectoriesToo = 0x10;
constexpr std::uint16_t kFilesOnly = 7;
constexpr std::uint16_t kNoMoreFiles = 18;
constexpr std::uint8_t kDirectoryBit = 0x10;
constexpr std::uint16_t kCmosIndexPort = 0x70;
constexpr std::uint16_t kCmosDataPort = 0x71;
constexpr std::uint8_t kCmosDisketteTypes = 0x10;
constexpr std::uint16_t kSingleDisketteSegment = 0;
constexpr std::uint16_t kSingleDisketteOffset = 0x0504;
constexpr std::uint8_t kStatusChanged = 6;  // diskette changed: one is in the drive

// The directory buffer DOS fills for AH = 47h. DOS keeps directories within
// 64 bytes; here they may be as long as the host allows, so the buffer takes
// the longest DOS form a host path of 4096 bytes can have.
constexpr std::uint32_t kDirectoryBufferBytes = 0x8000;

using NameField = std::array<char, kDtaNameBytes>;

void BlankNameField(platform::machine::Pc& pc, const DtaScope& dta) {
  platform::machine::FarPtr name = dta.Address();
  name.offset += kDtaNameOffset;
  pc.WriteBytes(name, std::string(kDtaNameBytes, ' '));
}

// The 12-byte name field with DOS's terminating zero (and any zero before the
// last character) turned into blanks, from the end back to the last character.
NameField TidyNameField(platform::machine::Pc& pc, const DtaScope& dta) {
  platform::machine::FarPtr at = dta.Address();
  at.offset += kDtaNameOffset;
  std::string bytes = pc.ReadBytes(at, kDtaNameBytes);
  NameField field;
  std::copy(bytes.begin(), bytes.end(), field.begin());
  for (int i = static_cast<int>(kDtaNameBytes) - 1; i >= 0; --i) {
    if (field[i] != '\0' && field[i] != ' ') break;
    field[i] = ' ';
  }
  return field;
}

std::uint8_t AttributeByte(platform::machine::Pc& pc, const DtaScope& dta) {
  platform::machine::FarPtr at = dta.Address();
  return pc.PeekByte(at.segment, static_cast<std::uint16_t>(at.offset + kDtaAttributeOffset));
}

// Unsigned byte-by-byte order over all 12 bytes; stable, so equal names keep
// the order in which the search gave them.
void SortNames(std::vector<NameField>& names) {
  std::stable_sort(names.begin(), names.end(), [](const NameField& a, const NameField& b) {
    return std::memcmp(a.data(), b.data(), a.size()) < 0;
  });
}

}  // namespace

std::string CurrentDir(platform::machine::Pc& pc, std::string& drive) {
  drive = platform::text::UpperAscii(drive);
  std::string prefix;
  if (drive.empty()) {
    platform::machine::RegisterBlock r;
    r.ax = 0x1900;
    r.ds = r.es = 0xFFFF;
    pc.Interrupt(0x21, r);
    prefix = std::string(1, static_cast<char>('A' + platform::machine::Low(r.ax))) + ":\\";
  } else {
    prefix = drive + "\\";
  }

  platform::machine::MemoryBlock buffer = pc.Allocate(kDirectoryBufferBytes);
  platform::machine::RegisterBlock r;
  r.ax = 0x4700;
  r.dx = drive.empty() ? 0 : static_cast<std::uint8_t>(drive[0] - 64);
  r.ds = buffer.Segment();
  r.si = buffer.Address().offset;
  r.es = 0xFFFF;
  pc.Interrupt(0x21, r);
  // The carry flag is not consulted: a rejected drive leaves the buffer zero.
  return prefix + pc.ReadString(buffer.Address());
}

std::string ListDirectory(platform::machine::Pc& pc, std::string& path, std::string& pattern) {
  if (pattern.empty()) pattern = "*.*";
  bool bareDrive = path.size() == 2 && path[1] == ':';
  if (!bareDrive && (path.empty() || path.back() != '\\')) path += '\\';

  DtaScope dta(pc);

  std::vector<NameField> directories;
  {
    platform::machine::MemoryBlock searchName = SearchNameBuffer(pc, path + "*.*");
    BlankNameField(pc, dta);
    std::uint16_t ax = FindFirst(pc, searchName, kDirectoriesToo);
    while (ax == 0) {
      if ((AttributeByte(pc, dta) & kDirectoryBit) != 0) {
        NameField name = TidyNameField(pc, dta);
        if (name[0] != '.') directories.push_back(name);
      }
      BlankNameField(pc, dta);
      ax = FindNext(pc);
    }
  }
  SortNames(directories);

  std::vector<NameField> files;
  {
    platform::machine::MemoryBlock searchName = SearchNameBuffer(pc, path + pattern);
    BlankNameField(pc, dta);
    std::uint16_t ax = FindFirst(pc, searchName, kFilesOnly);
    // Find next follows even a failed find first; it then finds nothing either.
    while (true) {
      if (ax == 0) {
        NameField name = TidyNameField(pc, dta);
        for (char& c : name) c = platform::text::LowerAscii(c);
        files.push_back(name);
      }
      BlankNameField(pc, dta);
      ax = FindNext(pc);
      if (ax != 0) break;
    }
  }
  SortNames(files);

  std::string listing;
  listing.reserve((directories.size() + files.size()) * (kDtaNameBytes + 1));
  for (const NameField& name : directories) listing.append(name.data(), name.size());
  for (const NameField& name : files) listing.append(name.data(), name.size());
  listing.append(directories.size(), '\x01');
  listing.append(files.size(), '\0');
  return listing;
}

std::string ListDrives(platform::machine::Pc& pc, int& cmosByte, int& /*unused*/) {
  pc.OutPort(kCmosIndexPort, kCmosDisketteTypes);
  std::uint8_t types = pc.InPort(kCmosDataPort);
  cmosByte = types;

  std::string drives;
  bool a = (types >> 4) != 0;
  bool b = (types & 0x0F) != 0;
  if (a && b) {
    drives = "A:B:";
  } else if (a || b) {
    drives = pc.PeekByte(kSingleDisketteSegment, kSingleDisketteOffset) != 0 ? "B:" : "A:";
  }

  DtaScope dta(pc);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    std::string device = std::string(1, letter) + ":\\nul";
    platform::machine::MemoryBlock searchName =
        pc.Allocate(static_cast<std::uint32_t>(device.size()) + 1);
    pc.WriteBytes(searchName.Address(), device + '\0');
    std::uint16_t ax = FindFirst(pc, searchName, 0);
    if (ax == 0 || ax == kNoMoreFiles) drives += std::string(1, letter) + ":";
  }
  return drives;
}

void DriveReady(platform::machine::Pc& pc, const std::string& drive, int& ready) {
  int n;
  if (drive.empty()) {
    // No letter: the current drive.
    platform::machine::RegisterBlock r;
    r.ax = 0x1900;
    r.ds = r.es = 0xFFFF;
    pc.Interrupt(0x21, r);
    n = platform::machine::Low(r.ax);
  } else {
    n = static_cast<unsigned char>(platform::text::UpperAscii(drive[0])) - 65;
  }
  if (n < 0) {
    ready = 0;  // not a drive letter at all
    return;
  }
  if (n > 1) {
    ready = -1;  // not a diskette drive: nothing to test
    return;
  }
  // With one drive acting as B:, A: gives unit -1 (DL = FFh), which no drive answers.
  int unit = n - pc.PeekByte(kSingleDisketteSegment, kSingleDisketteOffset);
  platform::machine::RegisterBlock r;
  r.ax = 0x0401;
  r.cx = 0x0001;
  r.dx = static_cast<std::uint8_t>(unit);
  r.ds = r.es = 0xFFFF;
  pc.Interrupt(0x13, r);
  std::uint8_t status = platform::machine::High(r.ax);
  ready = (status == 0 || status == kStatusChanged) ? -1 : 0;
}

std::string SelectText(int condition, const std::string& a, const std::string& b) {
  return condition != 0 ? a : b;
}

}  // namespace services
