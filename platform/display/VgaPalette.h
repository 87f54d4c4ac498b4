// The 16 colours of the VGA's default text-mode palette.
//
// Pixels of the window's picture are packed 32-bit values 0xAARRGGBB (fully
// opaque), the layout the window's streaming texture takes as it is.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform::display {

// Attribute colour number 0..15 -> pixel; the DAC values a VGA loads at a
// mode set (brown is 0xAA5500, not dark yellow).
inline constexpr auto kVgaPalette = std::to_array<std::uint32_t>(
    {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
     0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55,
     0xFFFFFFFF});
static_assert(kVgaPalette.size() == 16, "one pixel value per attribute colour");

// The pixels of a picture of colour numbers (ScreenRenderer.h); `pixels`
// holds at least as many values as `numbers`.
inline void ApplyVgaPalette(std::span<const std::uint8_t> numbers,
                            std::span<std::uint32_t> pixels) {
  for (std::size_t i = 0; i < numbers.size(); ++i) pixels[i] = kVgaPalette[numbers[i] & 0x0F];
}

}  // namespace platform::display
