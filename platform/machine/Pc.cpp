// The emulated PC: memory, key input, the interrupt dispatcher, ports and
// the error report. The video BIOS is in PcVideoBios.cpp; DOS, disk and file
// services are in PcDos.cpp.
#include "platform/machine/Pc.h"

#include <unistd.h>

#include <algorithm>

#include "platform/display/Display.h"
#include "platform/machine/Errors.h"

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
    : display_(display), console_(*this), fileSystem_(settings.drives, settings.hostCwd) {
  video_.PowerOn(settings.monochrome);
  keyboard_.PowerOn();
  // The one diskette drive of a machine configured with B: alone acts as B:.
  bool onlyB = fileSystem_.IsDisketteDrive(1) && !fileSystem_.IsDisketteDrive(0);
  memory_.SetByte(bios::kSingleDiskette, onlyB ? 1 : 0);
}

Pc::~Pc() {
  for (auto& [handle, file] : files_) {
    if (file.fd >= 0) ::close(file.fd);
  }
  for (auto& [lock, fd] : locks_) ::close(fd);
}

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
  std::uint32_t at = Linear(from.segment, from.offset);
  if (at + count > 0x110000) Fatal("memory", "read beyond the end of memory");
  return {reinterpret_cast<const char*>(memory_.Data(at)), count};
}

void Pc::WriteBytes(FarPtr to, std::string_view bytes) {
  NoteActivity();
  std::uint32_t at = Linear(to.segment, to.offset);
  if (at + bytes.size() > 0x110000) Fatal("memory", "write beyond the end of memory");
  std::copy(bytes.begin(), bytes.end(), memory_.Data(at));
}

std::string Pc::ReadString(FarPtr ptr) const {
  std::string out;
  for (std::uint32_t at = Linear(ptr.segment, ptr.offset); at < 0x110000; ++at) {
    std::uint8_t byte = memory_.Byte(at);
    if (byte == 0) break;
    out += static_cast<char>(byte);
  }
  return out;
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
  display_.PumpInput(*this, keyboard_.Empty() && emptyLooks_ >= kLooksBeforeWaiting);
  if (keyboard_.Empty()) {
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
  if (registers.ds != 0xFFFF) cpu_.ds = registers.ds;
  if (registers.es != 0xFFFF) cpu_.es = registers.es;
  switch (number) {
    case 0x10:
      VideoInterrupt(registers);
      break;
    case 0x13:
      DiskInterrupt(registers);
      break;
    case 0x21:
      DosInterrupt(registers);
      break;
    default:
      break;  // no such service on this machine: nothing happens
  }
  registers.ds = cpu_.ds;
  registers.es = cpu_.es;
}

void Pc::OutPort(std::uint16_t port, std::uint8_t value) {
  if (port == 0x70) cmosIndex_ = value & 0x7F;
}

std::uint8_t Pc::InPort(std::uint16_t port) {
  if (port == 0x71 && cmosIndex_ == 0x10) return CmosDisketteTypes();
  return 0;
}

// --- the end ---------------------------------------------------------------

void Pc::Fatal(const std::string& what, const std::string& why) const {
  throw FatalError(what + ": " + why);
}

}  // namespace platform::machine
