// The emulated PC: one object that owns the whole machine the program runs on.
//
// It holds real-mode memory with the BIOS data area, the processor flags that
// survive between calls and the CMOS diskette byte, and it owns the devices
// that work over that memory, each with one job:
//   VideoAdapter  pages, cells, cursor and the adapter's font memory;
//   KeyboardRing  the BIOS keyboard ring;
//   MouseDriver   the int 33h mouse driver, fed by the display;
//   DosKernel     int 21h, the disk transfer area, directory searches and open
//                 files, over the DOS file system it owns;
//   Console       the language runtime's text console over the first two.
// Emulated memory is the only copy of the screen, the cursor, the font, the
// keyboard ring and the BIOS data: the devices read and write them there and
// keep no copy. The DOS kernel's own tables (where the disk transfer area
// is, the searches under way, the open files) are kept by the kernel, as DOS
// keeps them inside itself.
//
// The Pc is the interrupt dispatcher: int 10h goes to its video BIOS
// (PcVideoBios.cpp), int 13h to its disk BIOS (PcDiskBios.cpp), int 21h to
// the DOS kernel, int 33h to the mouse driver.
//
// Ownership and call order: the entry point (or a test) creates a Display,
// then a Pc on it; the Pc lives for the whole run and calls the display's
// machine side (Display.h) to show itself, to let input in, to read the
// clock and to ring tones. Every routine of the program reaches the machine
// through this object.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/DosFileSystem.h"
#include "platform/keys/BiosKey.h"
#include "platform/machine/Console.h"
#include "platform/machine/DosKernel.h"
#include "platform/machine/KeyboardRing.h"
#include "platform/machine/Memory.h"
#include "platform/machine/MouseDriver.h"
#include "platform/machine/RegisterBlock.h"
#include "platform/machine/VideoAdapter.h"

namespace platform::display {
class Display;
enum class FontOrigin;
}  // namespace platform::display

namespace platform::machine {

// A block of conventional memory handed out by Pc::Allocate; freed when the
// object goes. Its offset is 0 within its own segment.
class MemoryBlock {
 public:
  MemoryBlock() = default;
  MemoryBlock(MemoryBlock&& other) noexcept;
  MemoryBlock& operator=(MemoryBlock&& other) noexcept;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;
  ~MemoryBlock();

  FarPtr Address() const { return {segment_, 0}; }
  std::uint16_t Segment() const { return segment_; }
  std::uint32_t Size() const { return size_; }

 private:
  friend class Pc;
  MemoryBlock(Pc* pc, std::uint16_t segment, std::uint32_t size)
      : pc_(pc), segment_(segment), size_(size) {}
  Pc* pc_ = nullptr;
  std::uint16_t segment_ = 0;
  std::uint32_t size_ = 0;
};

// Settings of a new Pc.
struct PcSettings {
  const char* drives = nullptr;  // ZNAKOPIS_DRIVES text
  std::string hostCwd;           // process working directory (current directory of C:)
  bool monochrome = false;       // equipment byte shows a monochrome adapter
  bool mouse = true;             // a mouse driver is resident (int 33h)
  // The adapter's start-up ("ROM") font: 256 glyphs of 16 rows; FatalError
  // when it cannot be had. It may wait for its file, calling whileWaiting
  // meanwhile, which throws to end the wait. None: the font memory keeps
  // its power-on contents until the program loads a font.
  using StartupFont = std::function<std::string(const std::function<void()>& whileWaiting)>;
  StartupFont startupFont{};
  // The lock that keeps a second editor off a font (HostFileLock.h).
  HostFileLocker lockHostFile = FlockHostFile;
};

class Pc {
 public:
  Pc(display::Display& display, const PcSettings& settings);
  ~Pc();
  Pc(const Pc&) = delete;
  Pc& operator=(const Pc&) = delete;

  display::Display& GetDisplay() const { return display_; }
  Console& GetConsole() { return console_; }
  const Console& GetConsole() const { return console_; }
  DosKernel& Dos() { return dos_; }
  const DosKernel& Dos() const { return dos_; }
  dos::DosFileSystem& FileSystem() { return dos_.FileSystem(); }
  CpuState& Cpu() { return cpu_; }
  KeyboardRing& Keyboard() { return keyboard_; }
  const KeyboardRing& Keyboard() const { return keyboard_; }
  // The mouse driver: the display feeds it, the program calls int 33h.
  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }

  // --- real-mode memory ---------------------------------------------------
  // Reads of the keyboard head and tail words first let pending display input
  // into the ring, as the keyboard interrupt would have stored it meanwhile.
  std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
  std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
  void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
  std::string ReadBytes(FarPtr from, std::size_t count) const;
  void WriteBytes(FarPtr to, std::string_view bytes);
  // A zero-terminated string at ptr (without the zero).
  std::string ReadString(FarPtr ptr) const;
  // Direct memory for displays and tests (no input pumping).
  const Memory& RawMemory() const { return memory_; }
  Memory& RawMemory() { return memory_; }

  // Conventional memory for buffers that interrupt calls point at. A request
  // that does not fit is a fatal error.
  MemoryBlock Allocate(std::uint32_t size);

  // --- video --------------------------------------------------------------
  // The adapter's cells, cursor and font memory (VideoAdapter); the reads
  // below are its own, for short.
  VideoAdapter& Video() { return video_; }
  const VideoAdapter& Video() const { return video_; }
  std::uint16_t VideoSegment() const { return video_.Segment(); }
  std::uint32_t CellAddress(int page, int row, int column) const {
    return video_.CellAddress(page, row, column);
  }
  int VisiblePage() const { return video_.VisiblePage(); }
  std::uint8_t CellCharacter(int page, int row, int column) const {
    return video_.CellCharacter(page, row, column);
  }
  std::uint8_t CellAttribute(int page, int row, int column) const {
    return video_.CellAttribute(page, row, column);
  }
  int CursorRow(int page) const { return video_.CursorRow(page); }
  int CursorColumn(int page) const { return video_.CursorColumn(page); }
  bool CursorVisible() const { return video_.CursorVisible(); }
  int CursorStartLine() const { return video_.CursorStartLine(); }
  int CursorStopLine() const { return video_.CursorStopLine(); }

  static constexpr int kFontSlot = machine::kFontSlot;
  const FontPlane& FontMemory() const { return video_.FontMemory(); }
  std::uint64_t FontGeneration() const { return video_.FontGeneration(); }
  // Loads 16-byte glyphs into the font memory (first code, data) and tells
  // the display, as int 10h AX=1100h does.
  void LoadFont(int firstCode, std::string_view glyphs16);
  // The adapter's start-up font (PcSettings::startupFont) into the font
  // memory, once: a display that shows the font memory asks for it when its
  // first full screen starts. A font the program loaded before stays. True
  // when the font memory holds the start-up font or the program's own; false
  // without a start-up font, or after it failed. Its FatalError comes to the
  // first asker, which decides whether the run can go on without it;
  // whileWaiting is called while the font's file keeps the start waiting.
  bool LoadStartupFont(const std::function<void()>& whileWaiting = {});

  // --- keyboard -----------------------------------------------------------
  // Stores a key as the keyboard interrupt would (KeyboardRing::Store).
  bool StoreKey(keys::BiosKey key) { return keyboard_.Store(key); }
  // Takes the oldest key out of the ring; lets pending input in first.
  std::optional<keys::BiosKey> TakeKey();
  // Lets pending display input into the ring now.
  void LetInputIn();
  // The program did something other than polling (it wrote to the screen):
  // the next empty ring it finds starts a new count of empty looks.
  void NoteActivity() { emptyLooks_ = 0; }

  // --- BIOS, DOS and ports ------------------------------------------------
  // Interrupt call with a register block: int 10h, 13h, 21h and 33h as the
  // program uses them. The mouse function that reads the position (3) first
  // lets pending display input in, as the keyboard reads do; the press and
  // release counts (5, 6) let nothing in, so that a program that reads the
  // position and then the counts sees one moment, as one that masked the
  // interrupts around them would. DS and ES come from the block
  // unless their word is FFFFh; afterwards all ten words are stored back into it.
  void Interrupt(std::uint8_t number, RegisterBlock& registers);
  void OutPort(std::uint16_t port, std::uint8_t value);
  std::uint8_t InPort(std::uint16_t port);
  // CMOS register 10h: diskette types (high nibble A:, low nibble B:).
  std::uint8_t CmosDisketteTypes() const;

  // --- binary files -------------------------------------------------------
  // The DOS kernel's (DosKernel), for short.
  int OpenFile(std::string_view dosName, FileMode mode = FileMode::kReadWrite) {
    return dos_.OpenFile(dosName, mode);
  }
  void RequireRegularFile(std::string_view dosName) { dos_.RequireRegularFile(dosName); }
  std::uint32_t FileLength(int handle) { return dos_.FileLength(handle); }
  std::string ReadFile(int handle, std::uint32_t offset, std::uint32_t count) {
    return dos_.ReadFile(handle, offset, count);
  }
  void WriteFile(int handle, std::uint32_t offset, std::string_view bytes) {
    dos_.WriteFile(handle, offset, bytes);
  }
  void CloseFile(int handle) { dos_.CloseFile(handle); }
  const std::string& FileName(int handle) const { return dos_.FileName(handle); }
  std::optional<int> LockFile(int handle) { return dos_.LockFile(handle); }
  void ReleaseLock(int lock) { dos_.ReleaseLock(lock); }
  bool LockIsOn(int lock, int handle) const { return dos_.LockIsOn(lock, handle); }

  // --- the end ------------------------------------------------------------
  // Ends the program with the platform's error report (one line: what, why).
  [[noreturn]] void Fatal(const std::string& what, const std::string& why) const;

 private:
  friend class MemoryBlock;
  void Free(std::uint16_t segment);
  void VideoInterrupt(RegisterBlock& r);
  void LoadUserFont(const RegisterBlock& r);
  void ScrollVisiblePage(const RegisterBlock& r, ScrollDirection direction);
  void InstallGlyphs(int firstCode, int bytesPerGlyph, std::string_view glyphs,
                     display::FontOrigin origin);
  void DiskInterrupt(RegisterBlock& r);
  void MouseInterrupt(RegisterBlock& r);

  display::Display& display_;
  Memory memory_;
  VideoAdapter video_{memory_};
  KeyboardRing keyboard_{memory_};
  MouseDriver mouse_{memory_};
  Console console_;
  CpuState cpu_;
  DosKernel dos_;
  std::map<std::uint16_t, std::uint32_t> allocations_;  // segment -> size
  std::uint8_t cmosIndex_ = 0;
  int emptyLooks_ = 0;  // how often the program found the ring empty with nothing done between
  PcSettings::StartupFont startupFont_;
  enum class StartupFontState { kNotAsked, kInMemory, kUnavailable };
  StartupFontState startupFontState_ = StartupFontState::kNotAsked;
  bool programLoadedFont_ = false;
};

}  // namespace platform::machine
