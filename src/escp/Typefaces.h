#pragma once

#include <cstdint>

namespace vm::escp {

/// An installed free font family that prints like a typeface of ESC k, and whether its
/// italic is used for the upright typeface (the scripts).
struct FaceFamily {
    const char* family;
    bool italic = false;
};

/// The family for ESC k's typeface (0 Roman, 1 Sans Serif, 2 Courier, 3 Prestige, 4 Script,
/// 5 OCR-B, 6 OCR-A, 7 Orator, 8 Orator-S, 9 Script C, 10 Roman T, 11 Sans Serif H); for
/// PrinterFace and numbers it does not know, DefaultFamily. Each character keeps its
/// cell's width whatever the family: a proportional family's letters are set at the pitch.
FaceFamily faceFamily(uint8_t typeface);

/// The family of text in the printer's own typeface, and of a typeface whose family is
/// not installed.
inline constexpr const char* DefaultFamily = "Liberation Mono";

}  // namespace vm::escp
