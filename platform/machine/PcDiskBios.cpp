// The diskette BIOS verify (int 13h) and the CMOS diskette byte of the
// emulated PC, both over the drives of the DOS file system.
#include "platform/machine/Pc.h"
#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

namespace {

constexpr std::uint8_t kType144 = 4;  // CMOS type of a 1.44 MB diskette drive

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

void Pc::DiskInterrupt(RegisterBlock& r) {
  if (High(r.ax) != int13::kVerifySectors) return Fail(r, Word(int13::kInvalidFunction, 0));
  // Verify sectors: a diskette is "in" when the drive's folder is there.
  const dos::DosFileSystem& fileSystem = dos_.FileSystem();
  int drive = DisketteOfUnit(fileSystem, Low(r.dx));
  if (drive >= 0 && fileSystem.DriveReady(drive)) {
    r.ax = Word(int13::kSuccess, Low(r.ax));
    SetCarry(r, false);
  } else {
    Fail(r, Word(int13::kNotReady, 0));
  }
}

std::uint8_t Pc::CmosDisketteTypes() const {
  std::uint8_t first = DisketteOfUnit(dos_.FileSystem(), 0) >= 0 ? kType144 : 0;
  std::uint8_t second = DisketteOfUnit(dos_.FileSystem(), 1) >= 0 ? kType144 : 0;
  return static_cast<std::uint8_t>(first << 4 | second);
}

}  // namespace platform::machine
