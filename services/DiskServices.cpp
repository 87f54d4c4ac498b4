#include "services/DiskServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/dos/DosFileSystem.h"
#include "platform/machine/ProgramInterface.h"
#include "platform/text/AsciiCase.h"
#include "services/DosSearch.h"
#include "services/TruthValue.h"

namespace services {

namespace {

namespace attr = platform::dos::attr;
namespace cmos = platform::machine::cmos;
namespace dta = platform::machine::dta;
namespace int13 = platform::machine::int13;
namespace int21 = platform::machine::int21;
using platform::machine::kKeepSegment;
using platform::machine::RegisterBlock;
using platform::machine::Word;

// A search for directories finds the files too.
constexpr std::uint16_t kDirectoriesToo = attr::kDirectory;
constexpr std::uint16_t kBiosDataSegment = 0;

// The directory buffer DOS fills for AH = 47h. DOS keeps directories within
// 64 bytes; here they may be as long as the host allows, so the buffer takes
// the longest DOS form a host path of 4096 bytes can have.
constexpr std::uint32_t kDirectoryBufferBytes = 0x8000;

using NameField = std::array<char, dta::kNameCharacters>;

// The current drive, 0 for A:.
int CurrentDrive(platform::machine::Pc& pc) {
  RegisterBlock r{.ax = Word(int21::kCurrentDrive, 0), .ds = kKeepSegment, .es = kKeepSegment};
  pc.Interrupt(int21::kVector, r);
  return platform::machine::Low(r.ax);
}

// Where the BIOS data area says whether the one diskette drive acts as B: (1).
std::uint8_t SingleDisketteIsB(platform::machine::Pc& pc) {
  return pc.PeekByte(kBiosDataSegment, platform::machine::bios::kSingleDiskette);
}

void BlankNameField(platform::machine::Pc& pc, const DtaScope& area) {
  platform::machine::FarPtr name = area.Address();
  name.offset += dta::kName;
  pc.WriteBytes(name, std::string(dta::kNameCharacters, ' '));
}

// The 12-byte name field with DOS's terminating zero (and any zero before the
// last character) turned into blanks, from the end back to the last character.
NameField TidyNameField(platform::machine::Pc& pc, const DtaScope& area) {
  platform::machine::FarPtr at = area.Address();
  at.offset += dta::kName;
  std::string bytes = pc.ReadBytes(at, dta::kNameCharacters);
  NameField field;
  std::copy(bytes.begin(), bytes.end(), field.begin());
  for (int i = static_cast<int>(dta::kNameCharacters) - 1; i >= 0; --i) {
    if (field[i] != '\0' && field[i] != ' ') break;
    field[i] = ' ';
  }
  return field;
}

std::uint8_t AttributeByte(platform::machine::Pc& pc, const DtaScope& area) {
  platform::machine::FarPtr at = area.Address();
  return pc.PeekByte(at.segment, static_cast<std::uint16_t>(at.offset + dta::kAttribute));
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
    prefix = std::string(1, static_cast<char>('A' + CurrentDrive(pc))) + ":\\";
  } else {
    prefix = drive + "\\";
  }

  platform::machine::MemoryBlock buffer = pc.Allocate(kDirectoryBufferBytes);
  RegisterBlock r{.ax = Word(int21::kCurrentDirectory, 0),
                  .dx = static_cast<std::uint16_t>(
                      drive.empty() ? 0 : static_cast<std::uint8_t>(drive[0] - 64)),
                  .si = buffer.Address().offset,
                  .ds = buffer.Segment(),
                  .es = kKeepSegment};
  pc.Interrupt(int21::kVector, r);
  // The carry flag is not consulted: a rejected drive leaves the buffer zero.
  return prefix + pc.ReadString(buffer.Address());
}

std::string ListDirectory(platform::machine::Pc& pc, std::string& path, std::string& pattern) {
  if (pattern.empty()) pattern = "*.*";
  bool bareDrive = path.size() == 2 && path[1] == ':';
  if (!bareDrive && (path.empty() || path.back() != '\\')) path += '\\';

  DtaScope area(pc);

  std::vector<NameField> directories;
  {
    platform::machine::MemoryBlock searchName = SearchNameBuffer(pc, path + "*.*");
    BlankNameField(pc, area);
    std::uint16_t ax = FindFirst(pc, searchName, kDirectoriesToo);
    while (ax == 0) {
      if ((AttributeByte(pc, area) & attr::kDirectory) != 0) {
        NameField name = TidyNameField(pc, area);
        if (name[0] != '.') directories.push_back(name);
      }
      BlankNameField(pc, area);
      ax = FindNext(pc);
    }
  }
  SortNames(directories);

  std::vector<NameField> files;
  {
    platform::machine::MemoryBlock searchName = SearchNameBuffer(pc, path + pattern);
    BlankNameField(pc, area);
    std::uint16_t ax = FindFirst(pc, searchName, attr::kAnyFile);
    // Find next follows even a failed find first; it then finds nothing either.
    while (true) {
      if (ax == 0) {
        NameField name = TidyNameField(pc, area);
        for (char& c : name) c = platform::text::LowerAscii(c);
        files.push_back(name);
      }
      BlankNameField(pc, area);
      ax = FindNext(pc);
      if (ax != 0) break;
    }
  }
  SortNames(files);

  std::string listing;
  listing.reserve((directories.size() + files.size()) * (dta::kNameCharacters + 1));
  for (const NameField& name : directories) listing.append(name.data(), name.size());
  for (const NameField& name : files) listing.append(name.data(), name.size());
  listing.append(directories.size(), '\x01');
  listing.append(files.size(), '\0');
  return listing;
}

std::string ListDrives(platform::machine::Pc& pc, int& cmosByte, int& /*unused*/) {
  pc.OutPort(cmos::kIndexPort, cmos::kDisketteTypes);
  std::uint8_t types = pc.InPort(cmos::kDataPort);
  cmosByte = types;

  std::string drives;
  bool a = (types >> 4) != 0;
  bool b = (types & 0x0F) != 0;
  if (a && b) {
    drives = "A:B:";
  } else if (a || b) {
    drives = SingleDisketteIsB(pc) != 0 ? "B:" : "A:";
  }

  DtaScope area(pc);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    std::string device = std::string(1, letter) + ":\\nul";
    platform::machine::MemoryBlock searchName =
        pc.Allocate(static_cast<std::uint32_t>(device.size()) + 1);
    pc.WriteBytes(searchName.Address(), device + '\0');
    std::uint16_t ax = FindFirst(pc, searchName, 0);
    if (ax == 0 || ax == platform::dos::kNoMoreFiles) drives += std::string(1, letter) + ":";
  }
  return drives;
}

void DriveReady(platform::machine::Pc& pc, const std::string& drive, int& ready) {
  int n;
  if (drive.empty()) {
    n = CurrentDrive(pc);  // no letter: the current drive
  } else {
    n = static_cast<unsigned char>(platform::text::UpperAscii(drive[0])) - 65;
  }
  if (n < 0) {
    ready = kFalse;  // not a drive letter at all
    return;
  }
  if (n > 1) {
    ready = kTrue;  // not a diskette drive: nothing to test
    return;
  }
  // With one drive acting as B:, A: gives unit -1 (DL = FFh), which no drive answers.
  int unit = n - SingleDisketteIsB(pc);
  // One sector, from cylinder 0, sector 1, head 0.
  RegisterBlock r{.ax = Word(int13::kVerifySectors, 1),
                  .cx = 0x0001,
                  .dx = static_cast<std::uint8_t>(unit),
                  .ds = kKeepSegment,
                  .es = kKeepSegment};
  pc.Interrupt(int13::kVector, r);
  std::uint8_t status = platform::machine::High(r.ax);
  ready = TruthValue(status == int13::kSuccess || status == int13::kDisketteChanged);
}

std::string SelectText(int condition, const std::string& a, const std::string& b) {
  return IsTrue(condition) ? a : b;
}

}  // namespace services
