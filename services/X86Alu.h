// The arithmetic of the instructions in the mnemonic table, computed from the
// x86 definitions (80386 behaviour) instead of running machine code.
//
// Used by RunInstruction: it loads AX, CX and the flags the processor holds,
// calls ExecuteCode with the two code bytes of a table entry and takes AX and
// the flags back.
#pragma once

#include <cstdint>

namespace services {

// Bits of the flags word.
inline constexpr std::uint16_t kFlagCarry = 0x0001;
inline constexpr std::uint16_t kFlagAlwaysOne = 0x0002;
inline constexpr std::uint16_t kFlagParity = 0x0004;
inline constexpr std::uint16_t kFlagAuxCarry = 0x0010;
inline constexpr std::uint16_t kFlagZero = 0x0040;
inline constexpr std::uint16_t kFlagSign = 0x0080;
inline constexpr std::uint16_t kFlagOverflow = 0x0800;

// The registers the table's instructions read and write.
struct AluRegisters {
  std::uint16_t ax = 0;
  std::uint16_t cx = 0;
  std::uint16_t flags = kFlagAlwaysOne;
};

enum class AluOutcome {
  kDone,
  kDivideError,  // div/idiv by zero or with a quotient wider than 8 bits; registers untouched
  kUnknownCode,  // code bytes that are no entry of the table; registers untouched
};

// Runs the instruction given by its two code bytes on the registers. Flags an
// instruction does not define keep their value unless noted in the source.
AluOutcome ExecuteCode(AluRegisters& registers, std::uint8_t first, std::uint8_t second);

}  // namespace services
