// The emulated PC: memory, key input, the interrupt dispatcher, ports and
// the error report. The video BIOS is in PcVideoBios.cpp, the disk BIOS in
// PcDiskBios.cpp; DOS services are the DOS kernel's.
#include "platform/machine/Pc.h"

#include <algorithm>

#include "platform/display/Display.h"
#include "platform/machine/Errors.h"
#include "platform/machine/ProgramInterface.h"

namespace platform::machine {

namespace {

constexpr std::uint16_t kFirstFreeSegment = 0x1000;
constexpr std::uint16_t kEndOfFreeSegments = 0xA000;
constexpr int kLooksBeforeWaiting = 64;

}  // namespace

// --- memory blocks ---------------------------------------------------------

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : pc_(other.pc_), segment_(other.segment_), size_(other.size_) {
  other.pc_ = nullptr;
}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
  if (this != &other) {
    if (pc_) pc_->Free(segment_);
    pc_ = other.pc_;
    segment_ = other.segment_;
    size_ = other.size_;
    other.pc_ = nullptr;
  }
  return *this;
}

MemoryBlock::~MemoryBlock() {
  if (pc_) pc_->Free(segment_);
}

// --- construction ----------------------------------------------------------

Pc::Pc(display::Display& display, const PcSettings& settings)
    : display_(display),
      console_(*this),
      dos_(memory_, cpu_, settings.drives, settings.hostCwd, settings.lockHostFile),
      startupFont_(settings.startupFont) {
  video_.PowerOn(settings.monochrome);
  keyboard_.PowerOn();
  mouse_.PowerOn(settings.mouse);
  // The one diskette drive of a machine configured with B: alone acts as B:.
  const dos::DosFileSystem& fileSystem = dos_.FileSystem();
  bool onlyB = fileSystem.IsDisketteDrive(1) && !fileSystem.IsDisketteDrive(0);
  memory_.SetByte(bios::kSingleDiskette, onlyB ? 1 : 0);
}

Pc::~Pc() = default;

// --- memory ----------------------------------------------------------------

namespace {
bool IsKeyboardWord(std::uint32_t linear) {
  return linear >= bios::kKeyboardHead && linear < bios::kKeyboardRing;
}
}  // namespace

std::uint8_t Pc::PeekByte(std::uint16_t segment, std::uint16_t offset) {
  std::uint32_t at = Linear(segment, offset);
  if (IsKeyboardWord(at)) LetInputIn();
  return memory_.Byte(at);
}

std::uint16_t Pc::PeekWord(std::uint16_t segment, std::uint16_t offset) {
  std::uint32_t at = Linear(segment, offset);
  if (IsKeyboardWord(at) || IsKeyboardWord(at + 1)) LetInputIn();
  return memory_.Word(at);
}

void Pc::PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  NoteActivity();
  memory_.SetByte(Linear(segment, offset), value);
}

void Pc::PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  NoteActivity();
  memory_.SetWord(Linear(segment, offset), value);
}

std::string Pc::ReadBytes(FarPtr from, std::size_t count) const {
  return memory_.Read(from, count);
}

void Pc::WriteBytes(FarPtr to, std::string_view bytes) {
  NoteActivity();
  memory_.Write(to, bytes);
}

std::string Pc::ReadString(FarPtr ptr) const {
  return memory_.ReadString(ptr);
}

MemoryBlock Pc::Allocate(std::uint32_t size) {
  if (size == 0) size = 1;
  if (size > 0x10000) Fatal("memory", "a buffer larger than one segment was requested");
  std::uint32_t paragraphs = (size + 15) / 16;
  std::uint32_t candidate = kFirstFreeSegment;
  for (const auto& [segment, bytes] : allocations_) {
    if (candidate + paragraphs <= segment) break;
    candidate = std::max<std::uint32_t>(candidate, segment + (bytes + 15) / 16);
  }
  if (candidate + paragraphs > kEndOfFreeSegments) Fatal("memory", "Out of memory");
  auto segment = static_cast<std::uint16_t>(candidate);
  allocations_[segment] = size;
  std::fill_n(memory_.Data(Linear(segment, 0)), size, 0);
  return MemoryBlock(this, segment, size);
}

void Pc::Free(std::uint16_t segment) {
  allocations_.erase(segment);
}

// --- keyboard --------------------------------------------------------------

void Pc::LetInputIn() {
  display_.Present(*this);
  // The program waits for a key once it has found the ring empty many times
  // with nothing done in between: a loop that only drains typed-ahead keys
  // looks once and leaves, and what the program draws after it starts the
  // count again, while a polling loop reaches the mark at once.
  bool pointerWasUnread = mouse_.Unread();
  display_.LetInputIn(*this, keyboard_.Empty() && emptyLooks_ >= kLooksBeforeWaiting);
  // A new change of the pointer is news as a key is: the program gets its
  // looks again before the display takes it for waiting (and gives it the
  // next event even if it never asks for the pointer).
  bool pointerNews = !pointerWasUnread && mouse_.Unread();
  if (keyboard_.Empty() && !pointerNews) {
    ++emptyLooks_;
  } else {
    emptyLooks_ = 0;
  }
}

std::optional<keys::BiosKey> Pc::TakeKey() {
  LetInputIn();
  return keyboard_.Take();
}

// --- interrupts and ports ----------------------------------------------------

void Pc::Interrupt(std::uint8_t number, RegisterBlock& registers) {
  if (registers.ds != kKeepSegment) cpu_.ds = registers.ds;
  if (registers.es != kKeepSegment) cpu_.es = registers.es;
  switch (number) {
    case int10::kVector:
      VideoInterrupt(registers);
      break;
    case int13::kVector:
      DiskInterrupt(registers);
      break;
    case int21::kVector:
      dos_.Interrupt(registers);
      // A DOS call is the program doing something other than polling keys.
      NoteActivity();
      break;
    case int33::kVector:
      MouseInterrupt(registers);
      break;
    default:
      break;  // no such service on this machine: nothing happens
  }
  registers.ds = cpu_.ds;
  registers.es = cpu_.es;
}

void Pc::MouseInterrupt(RegisterBlock& r) {
  std::uint16_t function = r.ax;
  bool reads = function == int33::kReadPosition || function == int33::kPressData ||
               function == int33::kReleaseData;
  // Only the look at the position lets input in (Pc.h).
  if (function == int33::kReadPosition && mouse_.Installed()) LetInputIn();
  bool wasUnread = mouse_.Unread();
  mouse_.Call(r);
  // Finding a change is the program doing something other than polling; a
  // look that finds nothing new counts toward the wait, as an empty ring does.
  bool found = function == int33::kReadPosition ? wasUnread : (reads && r.bx != 0);
  if (found && mouse_.Installed()) NoteActivity();
}

void Pc::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == cmos::kIndexPort) cmosIndex_ = value & cmos::kIndexBits;
}

std::uint8_t Pc::InPort(std::uint16_t port) {
  if (port == cmos::kDataPort && cmosIndex_ == cmos::kDisketteTypes) return CmosDisketteTypes();
  return 0;
}

// --- the end ---------------------------------------------------------------

void Pc::Fatal(const std::string& what, const std::string& why) const {
  machine::Fatal(what, why);
}

}  // namespace platform::machine
