#pragma once

#include <cstdint>

// Components of a colour value red + 256 * green + 65536 * blue (0 to &HFFFFFF).
namespace vm::util {

/// The red component: (Colr mod 65536) mod 256, mod keeping the sign of Colr; the low
/// 8 bits of that signed result, so a negative value never fails.
uint8_t RgbR(int32_t Colr);

/// The green component: the whole part (rounded towards minus infinity) of
/// (Colr mod 65536) / 256. A result outside 0 to 255 (a negative Colr that is not a
/// multiple of 65536) raises 6.
uint8_t RgbG(int32_t Colr);

/// The blue component: the whole part (rounded towards minus infinity) of
/// Colr / 65536. A negative Colr or one above &HFFFFFF raises 6.
uint8_t RgbB(int32_t Colr);

}  // namespace vm::util
