// The register block of one BIOS or DOS interrupt call, and the processor
// state kept between calls.
#pragma once

#include <cstdint>

namespace platform::machine {

// Ten 16-bit registers handed to an interrupt service and returned from it.
// The same block serves as input and output. DS and ES are loaded from the
// block unless their word is FFFFh, in which case the processor keeps its own.
struct RegisterBlock {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, flags = 0, ds = 0, es = 0;
};

// The DS or ES word that keeps the processor's own segment register.
inline constexpr std::uint16_t kKeepSegment = 0xFFFF;

inline constexpr std::uint16_t kCarryFlag = 0x0001;

inline void SetCarry(RegisterBlock& r, bool carry) {
  r.flags = static_cast<std::uint16_t>(carry ? (r.flags | kCarryFlag) : (r.flags & ~kCarryFlag));
}

// The call failed: AX holds the error code, and carry is set.
inline void Fail(RegisterBlock& r, std::uint16_t error) {
  r.ax = error;
  SetCarry(r, true);
}

// The processor state that outlives one call: the flags (the instruction
// executor takes carry and leaves flags here) and the data segment registers.
struct CpuState {
  std::uint16_t flags = 0x0002;  // bit 1 always set
  std::uint16_t ds = 0;
  std::uint16_t es = 0;
};

inline std::uint8_t High(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
inline std::uint8_t Low(std::uint16_t word) {
  return static_cast<std::uint8_t>(word & 0xFF);
}
inline std::uint16_t Word(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace platform::machine
