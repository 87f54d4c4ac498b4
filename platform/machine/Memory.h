// Real-mode memory of the emulated PC and its fixed addresses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::machine {

// A real-mode address.
struct FarPtr {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

inline constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint32_t>(segment) * 16 + offset;
}

// BIOS data area (segment 0) and video addresses the program relies on.
namespace bios {
inline constexpr std::uint16_t kEquipment = 0x0410;         // bits 4-5: the initial video mode
inline constexpr std::uint8_t kColour80Equipment = 0x20;    // ... 80x25 colour
inline constexpr std::uint8_t kMonochromeEquipment = 0x30;  // ... 80x25 monochrome
inline constexpr std::uint16_t kVideoMode = 0x0449;
inline constexpr std::uint16_t kColumns = 0x044A;          // word
inline constexpr std::uint16_t kPageSize = 0x044C;         // word
inline constexpr std::uint16_t kPageOffset = 0x044E;       // word: start of the shown page
inline constexpr std::uint16_t kCursorPositions = 0x0450;  // 8 words: column, row (0-based)
inline constexpr std::uint16_t kCursorShape = 0x0460;  // end line, then start line (20h = hidden)
inline constexpr std::uint16_t kVisiblePage = 0x0462;
inline constexpr std::uint16_t kTimerCount = 0x046C;    // dword: ticks since midnight
inline constexpr std::uint16_t kKeyboardHead = 0x041A;  // word, relative to 0040h
inline constexpr std::uint16_t kKeyboardTail = 0x041C;  // word, relative to 0040h
inline constexpr std::uint16_t kKeyboardRing = 0x041E;  // 16 slots: character, scan
inline constexpr std::uint16_t kKeyboardRingEnd = 0x043E;
inline constexpr std::uint16_t kRows = 0x0484;            // rows - 1
inline constexpr std::uint16_t kKeyboardFlags3 = 0x0496;  // bit 4: enhanced keyboard
inline constexpr std::uint16_t kSingleDiskette = 0x0504;  // 0: the one drive acts as A:
}  // namespace bios

inline constexpr std::uint16_t kColourVideoSegment = 0xB800;
inline constexpr std::uint16_t kMonoVideoSegment = 0xB000;
inline constexpr int kPageBytes = 4096;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kPageCount = 3;

// The adapter's font memory: 256 glyph slots of 32 bytes, glyph n at 32*n,
// rows top first, bit 7 leftmost.
inline constexpr int kFontSlot = 32;
inline constexpr int kFontGlyphs = 256;
using FontPlane = std::array<std::uint8_t, kFontGlyphs * kFontSlot>;

inline constexpr std::uint32_t kMemoryBytes = 0x110000;

// 1 MiB of real-mode memory plus the 64 KiB that FFFF:FFFF can reach, and the
// video adapter's font memory, which the processor does not address (on a
// VGA it is plane 2 of the video memory).
class Memory {
 public:
  Memory() : bytes_(static_cast<std::uint8_t*>(std::calloc(kMemoryBytes, 1))) {
    if (!bytes_) throw std::bad_alloc();
  }

  std::uint8_t Byte(std::uint32_t linear) const { return bytes_[Checked(linear)]; }
  void SetByte(std::uint32_t linear, std::uint8_t value) { bytes_[Checked(linear)] = value; }
  std::uint16_t Word(std::uint32_t linear) const {
    return static_cast<std::uint16_t>(Byte(linear) | Byte(linear + 1) << 8);
  }
  void SetWord(std::uint32_t linear, std::uint16_t value) {
    SetByte(linear, value & 0xFF);
    SetByte(linear + 1, value >> 8);
  }
  const std::uint8_t* Data(std::uint32_t linear) const { return &bytes_[Checked(linear)]; }
  std::uint8_t* Data(std::uint32_t linear) { return &bytes_[Checked(linear)]; }

  // count bytes from a far address, and bytes written to one; either running
  // past the end of memory is a fatal error.
  std::string Read(FarPtr from, std::size_t count) const;
  void Write(FarPtr to, std::string_view bytes);
  // A zero-terminated string at ptr (without the zero).
  std::string ReadString(FarPtr ptr) const;

  const FontPlane& Font() const { return font_; }
  FontPlane& Font() { return font_; }

 private:
  static std::uint32_t Checked(std::uint32_t linear) {
    if (linear >= kMemoryBytes) throw std::out_of_range("address beyond the emulated memory");
    return linear;
  }
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  // Zeroed by calloc, which takes fresh pages the kernel zeroes when first
  // touched: a run pays only for the pages it uses (the BIOS data area and
  // the video pages), not for writing zeros over the whole megabyte.
  std::unique_ptr<std::uint8_t[], Free> bytes_;
  FontPlane font_{};
};

}  // namespace platform::machine
