// The mnemonic table of RunInstruction and its lookup.
//
// Each entry is five bytes: the three-letter mnemonic, then the two bytes of
// the x86 machine instruction it stands for (working on AX and CX/CL). One-byte
// instructions are padded with 90h, the no-operation instruction. The lookup
// is a case-sensitive substring search over the whole text, so a shorter
// mnemonic such as "or" finds the entry "or ".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace services {

inline constexpr std::size_t kInstructionEntrySize = 5;
inline constexpr std::size_t kInstructionCount = 33;

// clang-format off
// Mnemonic, then the code bytes. The literals are split after every hex
// escape so that a following letter is not read as one more hex digit.
inline constexpr char kInstructionTableText[] =
    "add" "\x03\xC1"  // add ax, cx
    "adc" "\x13\xC1"  // adc ax, cx
    "sub" "\x2B\xC1"  // sub ax, cx
    "sbb" "\x1B\xC1"  // sbb ax, cx
    "cmp" "\x3B\xC1"  // cmp ax, cx
    "and" "\x23\xC1"  // and ax, cx
    "or " "\x0B\xC1"  // or ax, cx
    "xor" "\x33\xC1"  // xor ax, cx
    "tst" "\x85\xC1"  // test cx, ax
    "rol" "\xD3\xC0"  // rol ax, cl
    "ror" "\xD3\xC8"  // ror ax, cl
    "rcl" "\xD3\xD0"  // rcl ax, cl
    "rcr" "\xD3\xD8"  // rcr ax, cl
    "shl" "\xD3\xE0"  // shl ax, cl
    "sal" "\xD3\xE0"  // shl ax, cl (the same instruction)
    "shr" "\xD3\xE8"  // shr ax, cl
    "sar" "\xD3\xF8"  // sar ax, cl
    "not" "\xF7\xD0"  // not ax
    "neg" "\xF7\xD8"  // neg ax
    "mul" "\xF6\xE1"  // mul cl
    "imu" "\xF6\xE9"  // imul cl
    "div" "\xF6\xF1"  // div cl
    "idi" "\xF6\xF9"  // idiv cl
    "inc" "\x40\x90"  // inc ax; nop
    "dec" "\x48\x90"  // dec ax; nop
    "aaa" "\x37\x90"  // aaa; nop
    "daa" "\x27\x90"  // daa; nop
    "aas" "\x3F\x90"  // aas; nop
    "das" "\x2F\x90"  // das; nop
    "aam" "\xD4\x0A"  // aam (base 10)
    "aad" "\xD5\x0A"  // aad (base 10)
    "cbw" "\x98\x90"  // cbw; nop
    "cwd" "\x99\x90";  // cwd; nop
// clang-format on

inline constexpr std::string_view kInstructionTable{kInstructionTableText,
                                                    sizeof(kInstructionTableText) - 1};
static_assert(kInstructionTable.size() == kInstructionCount * kInstructionEntrySize);

// One entry: its mnemonic as the table holds it and its two code bytes.
struct InstructionEntry {
  std::string_view name;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

// The entry the mnemonic names. Empty when the mnemonic is
// empty, not in the table, or first found at a place that is not the start of
// an entry (such as "dc" inside "adc"): the bytes behind such a match are no
// instruction of the table.
constexpr std::optional<InstructionEntry> FindInstruction(std::string_view mnemonic) {
  if (mnemonic.empty()) return std::nullopt;
  std::size_t at = kInstructionTable.find(mnemonic);
  if (at == std::string_view::npos || at % kInstructionEntrySize != 0) return std::nullopt;
  return InstructionEntry{kInstructionTable.substr(at, 3),
                          static_cast<std::uint8_t>(kInstructionTable[at + 3]),
                          static_cast<std::uint8_t>(kInstructionTable[at + 4])};
}

}  // namespace services
