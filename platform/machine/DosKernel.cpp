// The DOS kernel: its int 21h dispatch and the services of drives,
// directories and the disk transfer area. Directory searches are in
// DosSearches.cpp, binary files in DosFiles.cpp.
#include "platform/machine/DosKernel.h"

#include <unistd.h>

#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

DosKernel::DosKernel(Memory& memory, CpuState& cpu, const char* drives, const std::string& hostCwd,
                     HostFileLocker lockHostFile)
    : memory_(memory), cpu_(cpu), fileSystem_(drives, hostCwd), lockHostFile_(lockHostFile) {}

DosKernel::~DosKernel() {
  for (auto& [handle, file] : files_) {
    if (file.fd >= 0) ::close(file.fd);
  }
  for (auto& [lock, fd] : locks_) ::close(fd);
}

void DosKernel::Interrupt(RegisterBlock& r) {
  switch (High(r.ax)) {
    case int21::kCurrentDrive:
      r.ax = Word(High(r.ax), static_cast<std::uint8_t>(fileSystem_.CurrentDrive()));
      break;
    case int21::kSetTransferArea:
      dta_ = {cpu_.ds, r.dx};
      break;
    case int21::kGetTransferArea:
      cpu_.es = dta_.segment;
      r.bx = dta_.offset;
      break;
    case int21::kCurrentDirectory:
      CurrentDirectory(r);
      break;
    case int21::kFindFirst:
      FindFirst(r);
      break;
    case int21::kFindNext:
      FindNext(r);
      break;
    default:
      Fail(r, int21::kInvalidFunction);
      break;
  }
}

// Current directory of drive DL (0 = current, 1 = A:) into the buffer at DS:SI.
void DosKernel::CurrentDirectory(RegisterBlock& r) {
  int drive = Low(r.dx) == 0 ? fileSystem_.CurrentDrive() : Low(r.dx) - 1;
  auto directory = fileSystem_.CurrentDirectory(drive);
  if (!directory) return Fail(r, dos::kInvalidDrive);
  memory_.Write({cpu_.ds, r.si}, *directory + '\0');
  r.ax = int21::kCurrentDirectoryDone;
  SetCarry(r, false);
}

}  // namespace platform::machine
