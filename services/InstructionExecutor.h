// RunInstruction: one arithmetic, logical, shift or adjust instruction of the
// 16-bit x86 family applied to two operands, with the flags it leaves.
//
// The instruction is named by a three-letter mnemonic looked up in a fixed
// table. Results and flags are computed from the instruction definitions; the
// flags an instruction takes in or leaves unchanged are those the emulated
// processor holds (Pc::Cpu().flags), which every call updates.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine/Pc.h"

namespace services {

void RunInstruction(platform::machine::Pc& pc, std::int16_t& a, std::int16_t& b,
                    std::int16_t& result, std::int16_t& flagsAndLow, const std::string& mnemonic);

}  // namespace services
