// The magic numbers and flags of the PSF 1 and 2 headers and tables, as
// kbd's psf.h defines them.
#pragma once

#include <array>
#include <cstdint>

namespace fontformats {

inline constexpr auto kPsf1Magic = std::to_array<std::uint8_t>({0x36, 0x04});
inline constexpr std::uint8_t kPsf1Mode512 = 0x01;
inline constexpr std::uint8_t kPsf1ModeHasTable = 0x02;
inline constexpr std::uint8_t kPsf1ModeHasSequences = 0x04;
inline constexpr std::uint16_t kPsf1Separator = 0xFFFF;  // ends a glyph's entry
inline constexpr std::uint16_t kPsf1StartSequence = 0xFFFE;

inline constexpr auto kPsf2Magic = std::to_array<std::uint8_t>({0x72, 0xB5, 0x4A, 0x86});
inline constexpr std::uint32_t kPsf2HasTable = 0x01;
inline constexpr std::uint8_t kPsf2Separator = 0xFF;
inline constexpr std::uint8_t kPsf2StartSequence = 0xFE;
inline constexpr std::uint32_t kPsf2HeaderSize = 32;
// Far more than the 512 a console can load, far fewer than would fill memory.
inline constexpr std::uint32_t kPsf2MaxGlyphs = 65536;

}  // namespace fontformats
