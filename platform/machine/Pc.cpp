// The emulated PC: memory, video, keyboard ring, BIOS video services, ports
// and the error report. DOS, disk and file services are in PcDos.cpp.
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
  memory_.SetByte(bios::kEquipment, settings.monochrome ? 0x30 : 0x20);
  memory_.SetByte(bios::kVideoMode, settings.monochrome ? 7 : 3);
  memory_.SetWord(bios::kColumns, kScreenColumns);
  memory_.SetWord(bios::kPageSize, kPageBytes);
  memory_.SetWord(bios::kPageOffset, 0);
  memory_.SetByte(bios::kCursorShape, 7);      // stop line
  memory_.SetByte(bios::kCursorShape + 1, 6);  // start line
  memory_.SetByte(bios::kVisiblePage, 0);
  memory_.SetByte(bios::kRows, kScreenRows - 1);
  keyboard_.PowerOn();
  // The one diskette drive of a machine configured with B: alone acts as B:.
  bool onlyB = fileSystem_.IsDisketteDrive(1) && !fileSystem_.IsDisketteDrive(0);
  memory_.SetByte(bios::kSingleDiskette, onlyB ? 1 : 0);
  // Every page starts as blanks in light grey on black.
  for (int page = 0; page < kPageCount; ++page) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        std::uint32_t at = CellAddress(page, row, column);
        memory_.SetByte(at, ' ');
        memory_.SetByte(at + 1, 0x07);
      }
    }
  }
}

Pc::~Pc() {
  for (auto& [handle, file] : files_) {
    if (file.fd >= 0) ::close(file.fd);
  }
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

// --- video -----------------------------------------------------------------

std::uint16_t Pc::VideoSegment() const {
  std::uint8_t equipment = memory_.Byte(bios::kEquipment);
  return (equipment % 64) - (equipment % 16) == 0x30 ? kMonoVideoSegment : kColourVideoSegment;
}

std::uint32_t Pc::CellAddress(int page, int row, int column) const {
  return Linear(VideoSegment(),
                static_cast<std::uint16_t>(page * kPageBytes + (row - 1) * 160 + (column - 1) * 2));
}

int Pc::VisiblePage() const {
  return std::clamp(memory_.Word(bios::kPageOffset) / kPageBytes, 0, kPageCount - 1);
}

std::uint8_t Pc::CellCharacter(int page, int row, int column) const {
  return memory_.Byte(CellAddress(page, row, column));
}

std::uint8_t Pc::CellAttribute(int page, int row, int column) const {
  return memory_.Byte(CellAddress(page, row, column) + 1);
}

int Pc::CursorRow(int page) const {
  return memory_.Byte(bios::kCursorPositions + 2 * page + 1) + 1;
}

int Pc::CursorColumn(int page) const {
  return memory_.Byte(bios::kCursorPositions + 2 * page) + 1;
}

bool Pc::CursorVisible() const {
  return (memory_.Byte(bios::kCursorShape + 1) & 0x20) == 0;
}

int Pc::CursorStartLine() const {
  return memory_.Byte(bios::kCursorShape + 1) & 0x1F;
}

int Pc::CursorStopLine() const {
  return memory_.Byte(bios::kCursorShape) & 0x1F;
}

void Pc::LoadFont(int firstCode, std::string_view glyphs16) {
  int count = static_cast<int>(glyphs16.size() / 16);
  for (int i = 0; i < count && firstCode + i < 256; ++i) {
    std::copy_n(glyphs16.begin() + i * 16, 16, font_.begin() + (firstCode + i) * kFontSlot);
  }
  ++fontGeneration_;
  display_.FontChanged(*this);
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

void Pc::VideoInterrupt(RegisterBlock& r) {
  std::uint8_t function = High(r.ax);
  if (r.ax == 0x1100) {
    // Load a user font into block BL: CX glyphs of BH bytes from ES:BP, first code DX.
    int bytesPerGlyph = High(r.bx);
    if (Low(r.bx) != 0 || bytesPerGlyph == 0) return;
    std::string data = ReadBytes({cpu_.es, r.bp}, static_cast<std::size_t>(r.cx) * bytesPerGlyph);
    for (int i = 0; i < r.cx && r.dx + i < 256; ++i) {
      auto slot = font_.begin() + (r.dx + i) * kFontSlot;
      std::fill_n(slot, kFontSlot, 0);
      std::copy_n(data.begin() + i * bytesPerGlyph, std::min(bytesPerGlyph, kFontSlot), slot);
    }
    ++fontGeneration_;
    display_.FontChanged(*this);
    return;
  }
  if (function == 0x06 || function == 0x07) {
    int lines = Low(r.ax);
    std::uint8_t attribute = High(r.bx);
    int top = std::min<int>(High(r.cx), kScreenRows - 1) + 1;
    int left = std::min<int>(Low(r.cx), kScreenColumns - 1) + 1;
    int bottom = std::min<int>(High(r.dx), kScreenRows - 1) + 1;
    int right = std::min<int>(Low(r.dx), kScreenColumns - 1) + 1;
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    if (lines == 0 || lines > height) lines = height;
    int page = VisiblePage();
    auto copyRow = [&](int from, int to) {
      for (int column = left; column <= right; ++column) {
        std::uint32_t src = CellAddress(page, from, column);
        std::uint32_t dst = CellAddress(page, to, column);
        memory_.SetByte(dst, memory_.Byte(src));
        memory_.SetByte(dst + 1, memory_.Byte(src + 1));
      }
    };
    auto blankRow = [&](int row) {
      for (int column = left; column <= right; ++column) {
        std::uint32_t at = CellAddress(page, row, column);
        memory_.SetByte(at, ' ');
        memory_.SetByte(at + 1, attribute);
      }
    };
    if (function == 0x06) {
      for (int row = top; row + lines <= bottom; ++row) copyRow(row + lines, row);
      for (int row = bottom - lines + 1; row <= bottom; ++row) blankRow(row);
    } else {
      for (int row = bottom; row - lines >= top; --row) copyRow(row - lines, row);
      for (int row = top; row < top + lines; ++row) blankRow(row);
    }
  }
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
