// The DOS program interface of the emulated PC: the interrupt numbers, the
// function codes a program puts into AH (or AX), the ports and the layout of
// the disk transfer area that a directory search fills.
//
// The machine's drivers dispatch on these names and the services, the
// toolkit and the editor call through them, so that every number has one
// home. The DOS error codes and attribute bits belong to the DOS file system
// that gives them (platform/dos/DosFileSystem.h).
//
// Data and enums only. A function selected by AH goes into AX as
// Word(function, subfunction) (RegisterBlock.h); the mouse driver selects by
// the whole of AX.
#pragma once

#include <cstdint>

namespace platform::machine {

// --- int 10h: the video BIOS ---------------------------------------------
namespace int10 {
inline constexpr std::uint8_t kVector = 0x10;

// In AH.
enum Function : std::uint8_t {
  // AL rows (0: clear), BH the attribute of the new rows, CH/CL top left and
  // DH/DL bottom right, 0-based.
  kScrollUp = 0x06,
  kScrollDown = 0x07,
  kCharacterGenerator = 0x11,  // the subfunction in AL
};

// In AL, with AH = kCharacterGenerator.
enum CharacterGeneratorFunction : std::uint8_t {
  // CX glyphs of BH bytes from ES:BP into block BL, the first at code DX;
  // the text mode stays as it is.
  kLoadUserFont = 0x00,
};
}  // namespace int10

// --- int 13h: the diskette BIOS ------------------------------------------
namespace int13 {
inline constexpr std::uint8_t kVector = 0x13;

// In AH.
enum Function : std::uint8_t {
  kVerifySectors = 0x04,  // AL sectors from CH/CL/DH on drive DL
};

// The status in AH after the call.
enum Status : std::uint8_t {
  kSuccess = 0x00,
  kInvalidFunction = 0x01,
  kDisketteChanged = 0x06,  // a diskette is in the drive, another than before
  kNotReady = 0x80,         // no diskette
};
}  // namespace int13

// --- int 21h: DOS ----------------------------------------------------------
namespace int21 {
inline constexpr std::uint8_t kVector = 0x21;

// In AH.
enum Function : std::uint8_t {
  kCurrentDrive = 0x19,      // AL: 0 = A:
  kSetTransferArea = 0x1A,   // DS:DX
  kGetTransferArea = 0x2F,   // into ES:BX
  kCurrentDirectory = 0x47,  // of drive DL (0 = current, 1 = A:) into DS:SI
  kFindFirst = 0x4E,         // name at DS:DX, attribute mask CX
  kFindNext = 0x4F,          // of the search in the transfer area
};

// The error code in AX of a function the kernel does not have.
inline constexpr std::uint16_t kInvalidFunction = 1;
// AX after a successful current-directory call.
inline constexpr std::uint16_t kCurrentDirectoryDone = 0x0100;
}  // namespace int21

// --- the disk transfer area of find first and find next --------------------
namespace dta {
// Where DOS points it when a program starts: offset 80h of the program's
// segment prefix, over the command tail.
inline constexpr std::uint16_t kAtStart = 0x80;
// Offsets: 21 bytes that DOS keeps for find next, then the entry found.
inline constexpr std::uint16_t kReserved = 0;
inline constexpr std::uint16_t kAttribute = 21;  // byte
inline constexpr std::uint16_t kTime = 22;       // word, DOS packed time
inline constexpr std::uint16_t kDate = 24;       // word, DOS packed date
inline constexpr std::uint16_t kSize = 26;       // dword
inline constexpr std::uint16_t kName = 30;       // up to 12 characters and a zero
inline constexpr std::uint32_t kNameCharacters = 12;
inline constexpr std::uint32_t kBytes = 44;
}  // namespace dta

// --- int 33h: the mouse driver ---------------------------------------------
namespace int33 {
inline constexpr std::uint8_t kVector = 0x33;

// In AX.
enum Function : std::uint16_t {
  kReset = 0x00,  // AX kInstalled and BX the buttons, when a driver is there
  kShowCursor = 0x01,
  kHideCursor = 0x02,
  kReadPosition = 0x03,     // BX buttons (BH the wheel, once on), CX x, DX y
  kSetPosition = 0x04,      // CX x, DX y
  kPressData = 0x05,        // of button BX: BX count, CX x, DX y of the last
  kReleaseData = 0x06,      //   (BX kWheelCounter: the wheel's steps)
  kHorizontalRange = 0x07,  // CX to DX
  kVerticalRange = 0x08,    // CX to DX
  kWheelSupport = 0x11,     // AX kWheelSignature, CX 1 with a wheel
};

inline constexpr std::uint16_t kInstalled = 0xFFFF;
inline constexpr std::uint16_t kWheelSignature = 0x574D;  // 'WM'
inline constexpr std::uint16_t kWheelCounter = 0xFFFF;
}  // namespace int33

// --- the CMOS ports ----------------------------------------------------------
namespace cmos {
inline constexpr std::uint16_t kIndexPort = 0x70;
inline constexpr std::uint16_t kDataPort = 0x71;
inline constexpr std::uint8_t kIndexBits = 0x7F;  // bit 7 of the index switches NMI
// Register 10h: the diskette types, high nibble A:, low nibble B:.
inline constexpr std::uint8_t kDisketteTypes = 0x10;
}  // namespace cmos

}  // namespace platform::machine
