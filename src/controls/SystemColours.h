#pragma once

#include <cstdint>

// Colours as controls hold them: 24-bit red + 256 x green + 65536 x blue, or a system
// colour (the high bit set, the low byte naming the colour).
namespace vm::controls {

namespace syscolor {
inline constexpr int32_t WindowText = static_cast<int32_t>(0x80000008);
inline constexpr int32_t ButtonFace = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t ButtonShadow = static_cast<int32_t>(0x80000010);
inline constexpr int32_t ButtonText = static_cast<int32_t>(0x80000012);
inline constexpr int32_t Highlight3D = static_cast<int32_t>(0x80000014);
}  // namespace syscolor

/// The colour to paint: a system colour resolved in the classic desktop scheme (button
/// face 212/208/200, shadow grey, highlight white, texts black; an unknown one black),
/// any other value cut to its 24 bits.
int32_t rgbOf(int32_t colour);

}  // namespace vm::controls
