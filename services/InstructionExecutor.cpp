/*
 * Looks the mnemonic up, runs its two code bytes on a local register set and hands the outcome
 * back. The flags start as the emulated processor's current ones, so a carry left by one call
 * feeds an adc in the next. An unknown mnemonic only prints a line on the console and leaves the
 * results and the processor flags as they were.
 */
#include "services/InstructionExecutor.h"

#include <optional>

#include "platform/text/AsciiCase.h"
#include "platform/text/Text.h"
#include "services/InstructionTable.h"
#include "services/X86Alu.h"

namespace services {
namespace {

void ReportUnknown(platform::machine::Pc& pc, const std::string& mnemonic) {
  std::string line("Instrukce "_cp);
  line += platform::text::UpperAscii(mnemonic);
  line += " není známa."_cp;
  pc.GetConsole().WriteLine(line);
}

// "div 4096 by 2": the dividend and divisor as the instruction reads them.
std::string DivisionText(std::string_view name, std::uint16_t ax, std::uint16_t cx) {
  // The divisor is CL alone: AX = FFF0h and CX = 00FEh read as 65520 by 254 for div, but as -16 by
  // -2 for idi.
  bool isSigned = name == "idi";
  int dividend = isSigned ? static_cast<std::int16_t>(ax) : ax;
  int divisor = isSigned ? static_cast<std::int8_t>(cx & 0xFF) : (cx & 0xFF);
  return std::string(name) + " " + std::to_string(dividend) + " by " + std::to_string(divisor);
}

}  // namespace

void RunInstruction(platform::machine::Pc& pc, std::int16_t& a, std::int16_t& b,
                    std::int16_t& result, std::int16_t& flagsAndLow, const std::string& mnemonic) {
  std::optional<InstructionEntry> entry = FindInstruction(mnemonic);
  AluRegisters registers{.ax = static_cast<std::uint16_t>(a),
                         .cx = static_cast<std::uint16_t>(b),
                         .flags = pc.Cpu().flags};
  AluOutcome outcome =
      entry ? ExecuteCode(registers, entry->first, entry->second) : AluOutcome::kUnknownCode;
  switch (outcome) {
    case AluOutcome::kUnknownCode:
      ReportUnknown(pc, mnemonic);
      return;
    case AluOutcome::kDivideError:
      pc.Fatal(DivisionText(entry->name, registers.ax, registers.cx), "Divide error");
    case AluOutcome::kDone:
      break;
  }
  pc.Cpu().flags = registers.flags;
  // Stored in this order, as the machine routine does, so that aliased
  // arguments end up with the flags word.
  result = static_cast<std::int16_t>(registers.ax);
  // Low flags byte on top, AL below: flags 0046h and AX = 1234h give 4634h.
  flagsAndLow = static_cast<std::int16_t>((registers.flags & 0xFF) << 8 | (registers.ax & 0xFF));
}

}  // namespace services
