#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/machine/Errors.h"
#include "platform/text/Text.h"
#include "services/InstructionExecutor.h"
#include "tests/support/TestWorld.h"

using services::RunInstruction;
using testing_support::TestWorld;

namespace {

// Flags words as the processor holds them before a call (bit 1 always set).
constexpr std::uint16_t kClear = 0x0002;
constexpr std::uint16_t kCarry = 0x0003;
constexpr std::uint16_t kAux = 0x0012;
constexpr std::uint16_t kOverflowFlag = 0x0800;

// Which bits of the reported flags byte a case checks: those the instruction
// defines (bit 1 and the always-clear bits 3 and 5 are checked too).
constexpr std::uint8_t kAll = 0xFF;
constexpr std::uint8_t kNoAux = 0xEF;           // logic and shifts: aux carry undefined
constexpr std::uint8_t kCarryOnly = 0x01;       // mul, imul
constexpr std::uint8_t kNone = 0x00;            // div, idiv
constexpr std::uint8_t kAuxAndCarry = 0x11;     // aaa, aas
constexpr std::uint8_t kSignZeroParity = 0xC4;  // aam, aad

constexpr int kUndefined = -1;

struct Case {
  const char* mnemonic;
  std::uint16_t a;
  std::uint16_t b;
  std::uint16_t flagsBefore;
  std::uint16_t result;
  std::uint16_t flagsAndLow;
  std::uint8_t checked = kAll;
  int overflow = kUndefined;  // 1 or 0 when the instruction defines it
};

std::string Describe(const Case& c) {
  char text[96];
  std::snprintf(text, sizeof text, "%s a=%04X b=%04X flags before=%04X", c.mnemonic, c.a, c.b,
                c.flagsBefore);
  return text;
}

}  // namespace

TEST(InstructionExecutor, ComputesResultsAndFlagsOfEveryInstructionKind) {
  const Case cases[] = {
      // add/adc/sub/sbb/cmp: carry, overflow and aux carry at the edges.
      {"add", 0x7FFF, 0x0001, kClear, 0x8000, 0x9600, kAll, 1},
      {"add", 0xFFFF, 0x0001, kClear, 0x0000, 0x5700, kAll, 0},
      {"add", 0x0001, 0x0002, kCarry, 0x0003, 0x0603, kAll, 0},
      {"adc", 0x0001, 0x0002, kCarry, 0x0004, 0x0204, kAll, 0},
      {"adc", 0x0001, 0x0002, kClear, 0x0003, 0x0603, kAll, 0},
      {"adc", 0xFFFF, 0x0000, kCarry, 0x0000, 0x5700, kAll, 0},
      {"sub", 0x0005, 0x0005, kClear, 0x0000, 0x4600, kAll, 0},
      {"sub", 0x8000, 0x0001, kClear, 0x7FFF, 0x16FF, kAll, 1},
      {"sub", 0x0001, 0x0002, kClear, 0xFFFF, 0x97FF, kAll, 0},
      {"sbb", 0x0005, 0x0003, kCarry, 0x0001, 0x0201, kAll, 0},
      {"sbb", 0x0003, 0x0003, kCarry, 0xFFFF, 0x97FF, kAll, 0},
      {"sbb", 0x0003, 0x0003, kClear, 0x0000, 0x4600, kAll, 0},
      {"cmp", 0x0003, 0x0005, kClear, 0x0003, 0x9303, kAll, 0},
      {"cmp", 0x8000, 0x0001, kClear, 0x8000, 0x1600, kAll, 1},
      // Logic: carry and overflow cleared; "or" finds the entry "or ".
      {"and", 0x00FF, 0x0F0F, 0x0803, 0x000F, 0x060F, kNoAux, 0},
      {"or", 0x00F0, 0x8001, kCarry, 0x80F1, 0x82F1, kNoAux, 0},
      {"or ", 0x0000, 0x0000, kCarry, 0x0000, 0x4600, kNoAux, 0},
      {"xor", 0x1234, 0x1234, kCarry, 0x0000, 0x4600, kNoAux, 0},
      {"tst", 0x0F0F, 0x00F0, 0x0803, 0x0F0F, 0x460F, kNoAux, 0},
      // Rotates touch only carry and overflow.
      {"rol", 0x8001, 0x0001, 0x00C2, 0x0003, 0xC303, kAll, 1},
      {"ror", 0x0001, 0x0001, 0x0042, 0x8000, 0x4300, kAll, 1},
      {"rol", 0x1234, 0x0014, kClear, 0x2341, 0x0341},
      {"rcl", 0x8000, 0x0001, kCarry, 0x0001, 0x0301, kAll, 1},
      {"rcl", 0x8000, 0x0001, kClear, 0x0000, 0x0300, kAll, 1},
      {"rcl", 0x0001, 0x0010, kCarry, 0x8000, 0x0300},
      {"rcl", 0x1234, 0x0011, kCarry, 0x1234, 0x0334},
      {"rcr", 0x0002, 0x0001, 0x0043, 0x8001, 0x4201, kAll, 1},
      {"rcr", 0x0001, 0x0001, kClear, 0x0000, 0x0300, kAll, 0},
      // Shifts: counts modulo 32, count 0 changes nothing.
      {"shl", 0x0001, 0x0004, kClear, 0x0010, 0x0210, kNoAux},
      {"sal", 0x0001, 0x0004, kClear, 0x0010, 0x0210, kNoAux},
      {"shl", 0x8001, 0x0001, kClear, 0x0002, 0x0302, kNoAux, 1},
      {"shl", 0x0001, 0x0021, kClear, 0x0002, 0x0202, kNoAux},
      {"shl", 0x00FF, 0x0000, 0x00C3, 0x00FF, 0xC3FF},
      {"shl", 0x0001, 0x0010, kClear, 0x0000, 0x4700, kNoAux},
      {"shr", 0x8001, 0x0001, kClear, 0x4000, 0x0700, kNoAux, 1},
      {"shr", 0xFFFF, 0x0010, kClear, 0x0000, 0x4700, kNoAux},
      {"sar", 0x8001, 0x0001, kClear, 0xC000, 0x8700, kNoAux, 0},
      {"sar", 0x8000, 0x0014, kClear, 0xFFFF, 0x87FF, kNoAux},
      // not leaves every flag; neg sets carry unless the operand is 0.
      {"not", 0x00FF, 0x0000, 0x0857, 0xFF00, 0x5700, kAll, 1},
      {"neg", 0x0005, 0x0000, kClear, 0xFFFB, 0x93FB, kAll, 0},
      {"neg", 0x0000, 0x0000, kCarry, 0x0000, 0x4600, kAll, 0},
      {"neg", 0x8000, 0x0000, kClear, 0x8000, 0x8700, kAll, 1},
      // mul/imul: low bytes only; carry when the product needs the high byte.
      {"mul", 300, 3, kClear, 132, 0x0284, kCarryOnly, 0},
      {"mul", 0x0080, 0x0302, kClear, 0x0100, 0x0300, kCarryOnly, 1},
      {"imu", 0x00FF, 0x00FE, kCarry, 0x0002, 0x0202, kCarryOnly, 0},
      {"imu", 0x00F0, 0x0003, kClear, 0xFFD0, 0x02D0, kCarryOnly, 0},
      {"imu", 0x0080, 0x00FF, kClear, 0x0080, 0x0380, kCarryOnly, 1},
      // div/idiv: quotient low, remainder high; idiv truncates towards zero.
      {"div", 100, 7, kClear, 2 * 256 + 14, 0x020E, kNone},
      {"div", 100, 0x0107, kClear, 0x020E, 0x020E, kNone},
      {"div", 0xFEFF, 0x00FF, kClear, 0xFEFF, 0x02FF, kNone},
      {"idi", 0xFF9C, 0x0007, kClear, 0xFEF2, 0x02F2, kNone},
      {"idi", 0x0007, 0x00FE, kClear, 0x01FD, 0x02FD, kNone},
      {"idi", 0xFF00, 0x0002, kClear, 0x0080, 0x0280, kNone},
      // inc/dec keep the carry whatever happens.
      {"inc", 0xFFFF, 0x0000, kClear, 0x0000, 0x5600, kAll, 0},
      {"inc", 0x7FFF, 0x0000, kCarry, 0x8000, 0x9700, kAll, 1},
      {"dec", 0x0000, 0x0000, kClear, 0xFFFF, 0x96FF, kAll, 0},
      {"dec", 0x0001, 0x0000, kCarry, 0x0000, 0x4700, kAll, 0},
      // ASCII adjusts: aux carry or a low digit over 9 carries into AH.
      {"aaa", 0x000B, 0x0000, kClear, 0x0101, 0x1301, kAuxAndCarry},
      {"aaa", 0x0502, 0x0000, kAux, 0x0608, 0x1308, kAuxAndCarry},
      {"aaa", 0x0135, 0x0000, kCarry, 0x0105, 0x0205, kAuxAndCarry},
      {"aas", 0x03FD, 0x0000, kAux, 0x0207, 0x1307, kAuxAndCarry},
      {"aas", 0x0437, 0x0000, kCarry, 0x0407, 0x0207, kAuxAndCarry},
      // Decimal adjusts of AL; AH is left alone.
      {"daa", 0x1241, 0x0000, kAux, 0x1247, 0x1647},
      {"daa", 0x1241, 0x0000, kClear, 0x1241, 0x0641},
      {"daa", 0x009A, 0x0000, kClear, 0x0000, 0x5700},
      {"das", 0x0038, 0x0000, kAux, 0x0032, 0x1232},
      {"das", 0x0038, 0x0000, kClear, 0x0038, 0x0238},
      {"das", 0x00FF, 0x0000, kAux | kCarry, 0x0099, 0x9799},
      // aam/aad base 10.
      {"aam", 0x123F, 0x0000, kClear, 0x0603, 0x0603, kSignZeroParity},
      {"aad", 0x0603, 0x0000, kClear, 0x003F, 0x063F, kSignZeroParity},
      {"aad", 0x1A05, 0x0000, kClear, 0x0009, 0x0609, kSignZeroParity},
      // cbw/cwd leave every flag.
      {"cbw", 0x1280, 0x0000, kCarry, 0xFF80, 0x0380, kAll, 0},
      {"cbw", 0xFF7F, 0x0000, kClear, 0x007F, 0x027F, kAll, 0},
      {"cwd", 0xFFFB, 0x0000, 0x0857, 0xFFFB, 0x57FB, kAll, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c));
    TestWorld w;
    w.pc.Cpu().flags = c.flagsBefore;
    auto a = static_cast<std::int16_t>(c.a);
    auto b = static_cast<std::int16_t>(c.b);
    std::int16_t result = 0;
    std::int16_t flagsAndLow = 0;
    RunInstruction(w.pc, a, b, result, flagsAndLow, c.mnemonic);

    EXPECT_EQ(static_cast<std::uint16_t>(result), c.result);
    auto reported = static_cast<std::uint16_t>(flagsAndLow);
    const unsigned mask = c.checked | 0x2A;
    EXPECT_EQ((reported >> 8) & mask, (c.flagsAndLow >> 8) & mask) << std::hex << reported;
    EXPECT_EQ(reported & 0xFF, c.flagsAndLow & 0xFF) << std::hex << reported;
    EXPECT_EQ(w.pc.Cpu().flags & 0xFF, reported >> 8) << "kept flags differ from the reported";
    if (c.overflow != kUndefined) {
      EXPECT_EQ((w.pc.Cpu().flags & kOverflowFlag) != 0, c.overflow == 1);
    }
    EXPECT_EQ(static_cast<std::uint16_t>(a), c.a);
    EXPECT_EQ(static_cast<std::uint16_t>(b), c.b);
  }
}

TEST(InstructionExecutor, LaterCallsTakeTheFlagsEarlierCallsLeft) {
  TestWorld w;
  std::int16_t result = 0;
  std::int16_t flagsAndLow = 0;
  auto run = [&](std::int16_t a, std::int16_t b, const char* mnemonic) {
    RunInstruction(w.pc, a, b, result, flagsAndLow, mnemonic);
    return static_cast<std::uint16_t>(result);
  };

  EXPECT_EQ(run(0x19, 0x28, "add"), 0x41);  // aux carry out of the low digit
  EXPECT_EQ(run(0x41, 0, "daa"), 0x47);     // 19 + 28 = 47 in packed BCD
  EXPECT_EQ(run(-1, 1, "add"), 0);          // carry out
  run(0, 0, "xyz");                         // unknown: nothing runs, carry stays
  EXPECT_EQ(run(0, 0, "adc"), 1);
  EXPECT_EQ(run(0, 0, "adc"), 0);  // the previous adc cleared the carry
  EXPECT_EQ(run(0, 1, "sub"), 0xFFFF);
  EXPECT_EQ(run(0, 1, "rcr"), 0x8000);  // the borrow rotates in
}

TEST(InstructionExecutor, ReportsUnknownMnemonicsAtTheCursorAndChangesNothing) {
  struct Unknown {
    const char* mnemonic;
    const char* shown;
  };
  const Unknown cases[] = {
      {"ADD", "ADD"},                    // the lookup counts case
      {"Sub", "SUB"}, {"dc", "DC"},      // inside "adc", not at the start of an entry
      {"bw", "BW"},                      // inside "cbw"
      {"xyz", "XYZ"}, {"add ", "ADD "},  // the code bytes follow "add", not a blank
      {"", ""},                          // an empty name names no instruction
  };
  for (const Unknown& c : cases) {
    SCOPED_TRACE(c.mnemonic);
    TestWorld w;
    w.pc.Cpu().flags = 0x08C3;
    w.pc.GetConsole().Locate(3, 7);
    std::int16_t a = 5, b = 6, result = 111, flagsAndLow = 222;
    RunInstruction(w.pc, a, b, result, flagsAndLow, c.mnemonic);

    EXPECT_EQ(result, 111);
    EXPECT_EQ(flagsAndLow, 222);
    EXPECT_EQ(w.pc.Cpu().flags, 0x08C3);
    std::string expected("Instrukce "_cp);
    expected += c.shown;
    expected += " není známa."_cp;
    int page = w.pc.GetConsole().ActivePage();
    EXPECT_EQ(w.Text(page, 3, 7, 6 + static_cast<int>(expected.size())), expected);
    EXPECT_EQ(w.pc.GetConsole().Row(), 4);
    EXPECT_EQ(w.pc.GetConsole().Column(), 1);
  }
}

TEST(InstructionExecutor, DivideErrorEndsTheProgram) {
  struct Division {
    const char* mnemonic;
    std::uint16_t a;
    std::uint16_t b;
  };
  const Division cases[] = {
      {"div", 100, 0},       {"div", 100, 0x0100},  // only CL divides, and it is 0
      {"div", 0x1000, 2},                           // quotient 2048 does not fit into AL
      {"div", 0xFFFF, 0xFF}, {"idi", 100, 0},      {"idi", 0x8000, 0xFFFF},  // -32768 / -1
      {"idi", 256, 2},                                                       // quotient 128
  };
  for (const Division& c : cases) {
    SCOPED_TRACE(std::string(c.mnemonic) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    TestWorld w;
    auto a = static_cast<std::int16_t>(c.a);
    auto b = static_cast<std::int16_t>(c.b);
    std::int16_t result = 0, flagsAndLow = 0;
    try {
      RunInstruction(w.pc, a, b, result, flagsAndLow, c.mnemonic);
      ADD_FAILURE() << "no divide error";
    } catch (const platform::machine::FatalError& error) {
      EXPECT_NE(std::string(error.what()).find("Divide error"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.mnemonic), std::string::npos) << error.what();
    }
  }
}
