#include "services/X86Alu.h"

#include <array>
#include <bit>
#include <optional>

namespace services {
namespace {

// The six status flags the table's instructions compute.
constexpr std::uint16_t kStatusFlags =
    kFlagCarry | kFlagParity | kFlagAuxCarry | kFlagZero | kFlagSign | kFlagOverflow;
// Flag bits 3 and 5 always read as 0 on the 80386, bit 1 always as 1.
constexpr std::uint16_t kFlagsAlwaysZero = 0x0008 | 0x0020;

constexpr std::uint16_t kWordSign = 0x8000;
constexpr std::uint16_t kByteSign = 0x0080;

constexpr std::uint8_t LowByte(std::uint16_t word) {
  return static_cast<std::uint8_t>(word);
}
// The byte as the signed value the CPU reads it as (two's complement).
constexpr int SignedByte(std::uint8_t byte) {
  return byte < 0x80 ? byte : byte - 0x100;
}
static_assert(SignedByte(0x7F) == 127 && SignedByte(0x80) == -128 && SignedByte(0xFF) == -1);
constexpr std::uint8_t HighByte(std::uint16_t word) {
  return static_cast<std::uint8_t>(word >> 8);
}
constexpr std::uint16_t MakeWord(unsigned high, unsigned low) {
  return static_cast<std::uint16_t>((high & 0xFF) << 8 | (low & 0xFF));
}

constexpr std::uint16_t FlagIf(bool condition, std::uint16_t flag) {
  return condition ? flag : 0;
}

// Sign, zero and parity of a result; parity always looks at the low byte only.
constexpr std::uint16_t SignZeroParity(std::uint16_t value, std::uint16_t signBit) {
  return FlagIf((value & signBit) != 0, kFlagSign) | FlagIf(value == 0, kFlagZero) |
         FlagIf(std::popcount(LowByte(value)) % 2 == 0, kFlagParity);
}

// Replaces the flags in mask by the given bits.
void SetFlags(std::uint16_t& flags, std::uint16_t mask, std::uint16_t bits) {
  flags = static_cast<std::uint16_t>((flags & ~mask) | (bits & mask));
}

unsigned CarryIn(std::uint16_t flags) {
  return flags & kFlagCarry;
}

// a + b + carryIn, setting all six status flags.
std::uint16_t AddWord(std::uint16_t a, std::uint16_t b, unsigned carryIn, std::uint16_t& flags) {
  unsigned sum = a + b + carryIn;
  auto result = static_cast<std::uint16_t>(sum);
  SetFlags(flags, kStatusFlags,
           SignZeroParity(result, kWordSign) | FlagIf(sum > 0xFFFF, kFlagCarry) |
               FlagIf(((a ^ b ^ result) & 0x10) != 0, kFlagAuxCarry) |
               FlagIf(((a ^ result) & (b ^ result) & kWordSign) != 0, kFlagOverflow));
  return result;
}

// a - b - borrowIn, setting all six status flags.
std::uint16_t SubWord(std::uint16_t a, std::uint16_t b, unsigned borrowIn, std::uint16_t& flags) {
  auto result = static_cast<std::uint16_t>(a - b - borrowIn);
  SetFlags(flags, kStatusFlags,
           SignZeroParity(result, kWordSign) | FlagIf(a < b + borrowIn, kFlagCarry) |
               FlagIf(((a ^ b ^ result) & 0x10) != 0, kFlagAuxCarry) |
               FlagIf(((a ^ b) & (a ^ result) & kWordSign) != 0, kFlagOverflow));
  return result;
}

// and, or, xor, test: carry and overflow cleared. The auxiliary carry is
// undefined; it is cleared, as the common emulators of the 386 do.
std::uint16_t Logic(std::uint16_t result, std::uint16_t& flags) {
  SetFlags(flags, kStatusFlags, SignZeroParity(result, kWordSign));
  return result;
}

// rol/ror: a 16-bit operand rotates by count mod 16, but any nonzero count
// sets the carry. Overflow is defined for a count of 1 only; the same rule is
// applied to every count. Sign, zero, parity and auxiliary carry stay.
std::uint16_t Rotate(std::uint16_t value, unsigned count, bool left, std::uint16_t& flags) {
  if (count == 0) return value;
  unsigned steps = count % 16;
  auto result =
      left ? std::rotl(value, static_cast<int>(steps)) : std::rotr(value, static_cast<int>(steps));
  bool carry = left ? (result & 1) != 0 : (result & kWordSign) != 0;
  bool overflow =
      left ? ((result >> 15) & 1) != carry : ((result >> 15) & 1) != ((result >> 14) & 1);
  SetFlags(flags, kFlagCarry | kFlagOverflow,
           FlagIf(carry, kFlagCarry) | FlagIf(overflow, kFlagOverflow));
  return result;
}

// rcl/rcr: the carry and the 16 bits form a 17-bit ring, rotated by count
// mod 17; a multiple of 17 brings everything back and leaves the flags. The
// overflow rule of a count of 1 is applied to every count.
std::uint16_t RotateThroughCarry(std::uint16_t value, unsigned count, bool left,
                                 std::uint16_t& flags) {
  unsigned steps = count % 17;
  if (steps == 0) return value;
  constexpr std::uint32_t kRing = 0x1FFFF;
  std::uint32_t ring = static_cast<std::uint32_t>(CarryIn(flags)) << 16 | value;
  ring = left ? (ring << steps | ring >> (17 - steps)) & kRing
              : (ring >> steps | ring << (17 - steps)) & kRing;
  auto result = static_cast<std::uint16_t>(ring);
  bool carry = (ring >> 16) != 0;
  bool overflow =
      left ? ((result >> 15) & 1) != carry : ((result >> 15) & 1) != ((result >> 14) & 1);
  SetFlags(flags, kFlagCarry | kFlagOverflow,
           FlagIf(carry, kFlagCarry) | FlagIf(overflow, kFlagOverflow));
  return result;
}

enum class ShiftKind { kLeft, kRightLogical, kRightArithmetic };

// shl/shr/sar by count (1..31; 0 changes nothing). The carry is the last bit
// shifted out, 0 once only zeros leave (shl/shr past 16), the sign once only
// sign bits leave (sar). Overflow is defined for a count of 1; its rule is
// applied to every count. The auxiliary carry is undefined and cleared, as the
// common emulators of the 386 do.
std::uint16_t Shift(std::uint16_t value, unsigned count, ShiftKind kind, std::uint16_t& flags) {
  if (count == 0) return value;
  std::uint16_t result = 0;
  bool carry = false;
  bool overflow = false;
  switch (kind) {
    case ShiftKind::kLeft:
      result = count < 16 ? static_cast<std::uint16_t>(value << count) : 0;
      carry = count <= 16 && ((value >> (16 - count)) & 1) != 0;
      overflow = ((result >> 15) & 1) != carry;
      break;
    case ShiftKind::kRightLogical:
      result = count < 16 ? static_cast<std::uint16_t>(value >> count) : 0;
      carry = count <= 16 && ((value >> (count - 1)) & 1) != 0;
      overflow = ((result >> 15) & 1) != ((result >> 14) & 1);  // for count 1: old sign
      break;
    case ShiftKind::kRightArithmetic: {
      auto signedValue = static_cast<std::int16_t>(value);
      result = static_cast<std::uint16_t>(signedValue >> (count < 15 ? count : 15));
      carry = ((signedValue >> (count - 1 < 15 ? count - 1 : 15)) & 1) != 0;
      overflow = false;
      break;
    }
  }
  SetFlags(flags, kStatusFlags,
           SignZeroParity(result, kWordSign) | FlagIf(carry, kFlagCarry) |
               FlagIf(overflow, kFlagOverflow));
  return result;
}

// mul/imul cl: carry and overflow tell that the product needs the high byte.
// Sign, zero, parity and auxiliary carry are undefined; they are set from the
// low byte of the product (auxiliary carry cleared), as the common emulators
// of the 386 do.
void SetMultiplyFlags(std::uint16_t product, bool wide, std::uint16_t& flags) {
  SetFlags(flags, kStatusFlags,
           SignZeroParity(LowByte(product), kByteSign) | FlagIf(wide, kFlagCarry | kFlagOverflow));
}

std::uint16_t Multiply(std::uint16_t ax, std::uint16_t cx, std::uint16_t& flags) {
  auto product = static_cast<std::uint16_t>(LowByte(ax) * LowByte(cx));
  SetMultiplyFlags(product, HighByte(product) != 0, flags);
  return product;
}

std::uint16_t SignedMultiply(std::uint16_t ax, std::uint16_t cx, std::uint16_t& flags) {
  int product = SignedByte(LowByte(ax)) * SignedByte(LowByte(cx));
  SetMultiplyFlags(static_cast<std::uint16_t>(product), product < -128 || product > 127, flags);
  return static_cast<std::uint16_t>(product);
}

// div/idiv cl: the new AX, or nothing for a divide error. All flags are
// undefined afterwards; they are left as they were.
std::optional<std::uint16_t> Divide(std::uint16_t ax, std::uint16_t cx) {
  unsigned divisor = LowByte(cx);
  if (divisor == 0 || ax / divisor > 0xFF) return std::nullopt;
  return MakeWord(ax % divisor, ax / divisor);
}

// The quotient is truncated towards zero and the remainder takes the sign of
// the dividend, as in C++. From the 80286 on, -128 is a valid quotient.
std::optional<std::uint16_t> SignedDivide(std::uint16_t ax, std::uint16_t cx) {
  int divisor = SignedByte(LowByte(cx));
  int dividend = static_cast<std::int16_t>(ax);
  if (divisor == 0) return std::nullopt;
  int quotient = dividend / divisor;
  if (quotient < -128 || quotient > 127) return std::nullopt;
  return MakeWord(static_cast<unsigned>(dividend % divisor), static_cast<unsigned>(quotient));
}

// inc/dec: the carry stays.
std::uint16_t Step(std::uint16_t value, bool up, std::uint16_t& flags) {
  std::uint16_t carry = flags & kFlagCarry;
  std::uint16_t result = up ? AddWord(value, 1, 0, flags) : SubWord(value, 1, 0, flags);
  SetFlags(flags, kFlagCarry, carry);
  return result;
}

// aaa/aas: adjust AL to one unpacked BCD digit, carrying into AH (80286 and
// later: the whole of AX takes the +-6). Overflow, sign, zero and parity are
// undefined; zero and parity follow the new AL, sign and overflow are cleared,
// as the common emulators of the 386 do.
std::uint16_t AsciiAdjust(std::uint16_t ax, bool afterAddition, std::uint16_t& flags) {
  bool adjust = (LowByte(ax) & 0x0F) > 9 || (flags & kFlagAuxCarry) != 0;
  if (adjust) {
    ax = afterAddition ? static_cast<std::uint16_t>(ax + 0x106)
                       : MakeWord(HighByte(static_cast<std::uint16_t>(ax - 6)) - 1u, ax - 6u);
  }
  ax = MakeWord(HighByte(ax), LowByte(ax) & 0x0F);
  SetFlags(flags, kStatusFlags,
           (SignZeroParity(LowByte(ax), kByteSign) & ~kFlagSign) |
               FlagIf(adjust, kFlagCarry | kFlagAuxCarry));
  return ax;
}

// daa/das: adjust AL to two packed BCD digits. Overflow is undefined; it is
// set as for the signed 8-bit addition (subtraction) of the correction.
std::uint16_t DecimalAdjust(std::uint16_t ax, bool afterAddition, std::uint16_t& flags) {
  const std::uint8_t oldAl = LowByte(ax);
  const bool oldCarry = (flags & kFlagCarry) != 0;
  std::uint8_t al = oldAl;
  bool carry = false;
  bool auxCarry = false;
  if ((al & 0x0F) > 9 || (flags & kFlagAuxCarry) != 0) {
    carry = oldCarry || (afterAddition ? al > 0xF9 : al < 6);
    al = static_cast<std::uint8_t>(afterAddition ? al + 6 : al - 6);
    auxCarry = true;
  }
  if (oldAl > 0x99 || oldCarry) {
    al = static_cast<std::uint8_t>(afterAddition ? al + 0x60 : al - 0x60);
    carry = true;
  } else if (afterAddition) {
    carry = false;
  }
  auto correction = static_cast<std::uint8_t>(afterAddition ? al - oldAl : oldAl - al);
  bool overflow = afterAddition ? ((oldAl ^ al) & (correction ^ al) & kByteSign) != 0
                                : ((oldAl ^ correction) & (oldAl ^ al) & kByteSign) != 0;
  SetFlags(flags, kStatusFlags,
           SignZeroParity(al, kByteSign) | FlagIf(carry, kFlagCarry) |
               FlagIf(auxCarry, kFlagAuxCarry) | FlagIf(overflow, kFlagOverflow));
  return MakeWord(HighByte(ax), al);
}

// aam/aad base 10. Overflow, auxiliary carry and carry are undefined; they
// are cleared, as the common emulators of the 386 do.
std::uint16_t AsciiAdjustMultiply(std::uint16_t ax, std::uint16_t& flags) {
  std::uint16_t result = MakeWord(LowByte(ax) / 10u, LowByte(ax) % 10u);
  SetFlags(flags, kStatusFlags, SignZeroParity(LowByte(result), kByteSign));
  return result;
}

std::uint16_t AsciiAdjustDivide(std::uint16_t ax, std::uint16_t& flags) {
  std::uint16_t result = MakeWord(0, HighByte(ax) * 10u + LowByte(ax));
  SetFlags(flags, kStatusFlags, SignZeroParity(result, kByteSign));
  return result;
}

// Shifts and rotates take CL modulo 32, as the 80286 and later do.
constexpr unsigned Count(std::uint16_t cx) {
  return cx & 0x1FU;
}

// One instruction of the table: its two code bytes and what it does, the new
// AX from AX, CX and the flags it updates, or nothing for a divide error.
using Word = std::uint16_t;
using NewAx = std::optional<Word>;
struct Instruction {
  std::uint8_t first;
  std::uint8_t second;
  NewAx (*run)(Word ax, Word cx, Word& flags);
};

constexpr auto kInstructions = std::to_array<Instruction>({
    {0x03, 0xC1,  // add ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return AddWord(ax, cx, 0, f); }},
    {0x13, 0xC1,  // adc ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return AddWord(ax, cx, CarryIn(f), f); }},
    {0x2B, 0xC1,  // sub ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return SubWord(ax, cx, 0, f); }},
    {0x1B, 0xC1,  // sbb ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return SubWord(ax, cx, CarryIn(f), f); }},
    {0x3B, 0xC1,  // cmp ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx {
       SubWord(ax, cx, 0, f);
       return ax;
     }},
    {0x23, 0xC1,  // and ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return Logic(ax & cx, f); }},
    {0x0B, 0xC1,  // or ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return Logic(ax | cx, f); }},
    {0x33, 0xC1,  // xor ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx { return Logic(ax ^ cx, f); }},
    {0x85, 0xC1,  // test ax, cx
     [](Word ax, Word cx, Word& f) -> NewAx {
       Logic(ax & cx, f);
       return ax;
     }},
    {0xD3, 0xC0,  // rol ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx { return Rotate(ax, Count(cx), true, f); }},
    {0xD3, 0xC8,  // ror ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx { return Rotate(ax, Count(cx), false, f); }},
    {0xD3, 0xD0,  // rcl ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx { return RotateThroughCarry(ax, Count(cx), true, f); }},
    {0xD3, 0xD8,  // rcr ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx {
       return RotateThroughCarry(ax, Count(cx), false, f);
     }},
    {0xD3, 0xE0,  // shl ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx { return Shift(ax, Count(cx), ShiftKind::kLeft, f); }},
    {0xD3, 0xE8,  // shr ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx {
       return Shift(ax, Count(cx), ShiftKind::kRightLogical, f);
     }},
    {0xD3, 0xF8,  // sar ax, cl
     [](Word ax, Word cx, Word& f) -> NewAx {
       return Shift(ax, Count(cx), ShiftKind::kRightArithmetic, f);
     }},
    {0xF7, 0xD0,  // not ax
     [](Word ax, Word /*cx*/, Word& /*flags*/) -> NewAx { return static_cast<Word>(~ax); }},
    {0xF7, 0xD8,  // neg ax
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return SubWord(0, ax, 0, f); }},
    {0xF6, 0xE1,  // mul cl
     [](Word ax, Word cx, Word& f) -> NewAx { return Multiply(ax, cx, f); }},
    {0xF6, 0xE9,  // imul cl
     [](Word ax, Word cx, Word& f) -> NewAx { return SignedMultiply(ax, cx, f); }},
    {0xF6, 0xF1,  // div cl
     [](Word ax, Word cx, Word& /*flags*/) -> NewAx { return Divide(ax, cx); }},
    {0xF6, 0xF9,  // idiv cl
     [](Word ax, Word cx, Word& /*flags*/) -> NewAx { return SignedDivide(ax, cx); }},
    {0x40, 0x90,  // inc ax; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return Step(ax, true, f); }},
    {0x48, 0x90,  // dec ax; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return Step(ax, false, f); }},
    {0x37, 0x90,  // aaa; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return AsciiAdjust(ax, true, f); }},
    {0x27, 0x90,  // daa; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return DecimalAdjust(ax, true, f); }},
    {0x3F, 0x90,  // aas; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return AsciiAdjust(ax, false, f); }},
    {0x2F, 0x90,  // das; nop
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return DecimalAdjust(ax, false, f); }},
    {0xD4, 0x0A,  // aam
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return AsciiAdjustMultiply(ax, f); }},
    {0xD5, 0x0A,  // aad
     [](Word ax, Word /*cx*/, Word& f) -> NewAx { return AsciiAdjustDivide(ax, f); }},
    {0x98, 0x90,  // cbw; nop
     [](Word ax, Word /*cx*/, Word& /*flags*/) -> NewAx {
       return static_cast<Word>(SignedByte(LowByte(ax)));
     }},
    {0x99, 0x90,  // cwd; nop (the sign goes to DX, which is not kept)
     [](Word ax, Word /*cx*/, Word& /*flags*/) -> NewAx { return ax; }},
});

const Instruction* FindInstruction(std::uint8_t first, std::uint8_t second) {
  for (const Instruction& instruction : kInstructions) {
    if (instruction.first == first && instruction.second == second) return &instruction;
  }
  return nullptr;
}

}  // namespace

AluOutcome ExecuteCode(AluRegisters& registers, std::uint8_t first, std::uint8_t second) {
  const Instruction* instruction = FindInstruction(first, second);
  if (!instruction) return AluOutcome::kUnknownCode;
  std::uint16_t flags = registers.flags;
  std::optional<std::uint16_t> ax = instruction->run(registers.ax, registers.cx, flags);
  if (!ax) return AluOutcome::kDivideError;
  registers.ax = *ax;
  registers.flags = static_cast<std::uint16_t>((flags | kFlagAlwaysOne) & ~kFlagsAlwaysZero);
  return AluOutcome::kDone;
}

}  // namespace services
