// The DOS kernel of the emulated PC: the int 21h services the program calls
// (current drive, disk transfer area, current directory, directory searches)
// and the binary files it opens by DOS name, over the DOS file system.
//
// Ownership: part of the Pc, reached with Pc::Dos(). It owns the DOS file
// system, the directory searches under way and the host descriptors of the
// open files and of the locks, which it closes when it goes. It reads and writes the Pc's
// memory (search names, the disk transfer area, directory buffers) and takes
// DS and ES from the processor state, as the Pc's interrupt dispatcher left
// them for the call.
//
// Failures of the binary files end the program with a report naming the
// file and the reason; the int 21h services report theirs in AX and carry.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/DosFileSystem.h"
#include "platform/machine/HostFileLock.h"
#include "platform/machine/Memory.h"
#include "platform/machine/ProgramInterface.h"
#include "platform/machine/RegisterBlock.h"

namespace platform::machine {

// Open modes of binary files.
enum class FileMode { kReadWrite, kReadOnly };

class DosKernel {
 public:
  // drives is the ZNAKOPIS_DRIVES text, hostCwd the process's working
  // directory (DosFileSystem).
  DosKernel(Memory& memory, CpuState& cpu, const char* drives, const std::string& hostCwd,
            HostFileLocker lockHostFile = FlockHostFile);
  ~DosKernel();
  DosKernel(const DosKernel&) = delete;
  DosKernel& operator=(const DosKernel&) = delete;

  dos::DosFileSystem& FileSystem() { return fileSystem_; }
  const dos::DosFileSystem& FileSystem() const { return fileSystem_; }

  // --- int 21h ------------------------------------------------------------
  // AH = 19h current drive, 1Ah set and 2Fh get the disk transfer area, 47h
  // current directory, 4Eh find first, 4Fh find next; any other function
  // fails with error 1 (invalid function).
  void Interrupt(RegisterBlock& r);

  // --- binary files -------------------------------------------------------
  // Only regular files open (a symbolic link to one counts): a directory, a
  // device (NUL too), a FIFO or a socket ends the program with
  // "NAME: not a regular file" before anything is written.
  int OpenFile(std::string_view dosName, FileMode mode = FileMode::kReadWrite);
  // Ends the program as OpenFile would when the name cannot lead to a regular
  // file: its drive or folder does not exist (or the diskette is out), or it
  // leads to something that exists but is no regular file. A missing file in
  // an existing folder passes (it can be created), as does a name DOS refuses
  // by itself (opening it reports why).
  void RequireRegularFile(std::string_view dosName);
  std::uint32_t FileLength(int handle);
  // Reads count bytes at offset; reading past the end is a fatal error.
  std::string ReadFile(int handle, std::uint32_t offset, std::uint32_t count);
  // Writes at offset, extending the file as needed.
  void WriteFile(int handle, std::uint32_t offset, std::string_view bytes);
  void CloseFile(int handle);
  // The DOS name a handle was opened under.
  const std::string& FileName(int handle) const;
  // Takes an exclusive advisory lock (flock) on the file open under handle
  // and holds it, also after the handle is closed, until ReleaseLock or the
  // end of the kernel; gives the lock's number. Nothing, and no lock, when
  // another opening of the file (another process) holds a lock on it. On a
  // host file system without such locks it succeeds without one.
  // When the name was given to another file (or removed) after the handle
  // was opened, the handle is opened again under its name, as OpenFile
  // would, and that file is locked; a name replaced on every one of a few
  // attempts ends the program with a report naming the file.
  std::optional<int> LockFile(int handle);
  void ReleaseLock(int lock);
  // True when the lock is on the very file open under handle, under whatever
  // name it was reached.
  bool LockIsOn(int lock, int handle) const;

 private:
  void CurrentDirectory(RegisterBlock& r);
  void FindFirst(RegisterBlock& r);
  void FindNext(RegisterBlock& r);
  // The search the disk transfer area names, 0 when it names none.
  std::uint32_t SearchOfTransferArea() const;
  // Writes the next entry of a search into the disk transfer area.
  void ReportNextEntry(RegisterBlock& r, std::uint32_t id);

  struct OpenFileEntry {
    std::string dosName;
    std::string hostPath;
    FileMode mode = FileMode::kReadWrite;
    int fd = -1;
  };
  // How many times a lock is taken on a name that keeps being replaced.
  static constexpr int kLockAttempts = 4;
  // Opens a DOS name as OpenFile does, without giving it a handle.
  OpenFileEntry OpenHostFile(const std::string& name, FileMode mode);
  // A descriptor of its own on the file open as file, locked, or nothing
  // when another opening holds a lock on it.
  std::optional<int> LockOpening(const OpenFileEntry& file);
  struct Search {
    std::vector<dos::DosEntry> entries;
    std::size_t next = 0;
  };

  Memory& memory_;
  CpuState& cpu_;
  dos::DosFileSystem fileSystem_;
  std::map<int, OpenFileEntry> files_;
  int nextHandle_ = 5;
  std::map<int, int> locks_;  // lock number -> the descriptor that holds it
  HostFileLocker lockHostFile_;
  int nextLock_ = 1;
  std::map<std::uint32_t, Search> searches_;  // by id kept in the DTA's reserved bytes
  std::uint32_t nextSearchId_ = 1;
  FarPtr dta_{0, dta::kAtStart};
};

}  // namespace platform::machine
