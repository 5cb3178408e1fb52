/*
 * Converts colours as controls hold them into the 24-bit values a painter uses.
 */
#include "controls/SystemColours.h"

namespace vm::controls {

namespace {

constexpr int32_t rgb(int red, int green, int blue)
{
    return red + 256 * green + 65536 * blue;
}

}  // namespace

int32_t rgbOf(int32_t colour)
{
    // Without the high bit the value is taken as is, cut to 24 bits: 0x01FF8040 gives 0xFF8040.
    if ((static_cast<uint32_t>(colour) & 0x80000000u) == 0)
        return colour & 0xFFFFFF;
    switch (colour) {
    case syscolor::ButtonFace: return rgb(212, 208, 200);
    case syscolor::ButtonShadow: return rgb(128, 128, 128);
    case syscolor::Highlight3D: return rgb(255, 255, 255);
    default: return rgb(0, 0, 0);
    }
}

}  // namespace vm::controls
