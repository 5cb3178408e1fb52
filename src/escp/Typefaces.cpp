#include "escp/Typefaces.h"

#include <array>

namespace vm::escp {

FaceFamily faceFamily(uint8_t typeface)
{
    // Of the TrueType fonts installed with this program (fonts-liberation,
    // fonts-dejavu-core), the nearest in look: a serif for Roman, a sans serif for Sans
    // Serif, monospaced faces for Courier, Prestige, the OCR faces and Orator, and a slanted
    // serif for the scripts.
    static constexpr std::array<FaceFamily, 12> Families { {
        { "Liberation Serif" },  // Roman
        { "Liberation Sans" },  // Sans Serif
        { "Liberation Mono" },  // Courier
        { "DejaVu Sans Mono" },  // Prestige
        { "Liberation Serif", true },  // Script
        { "DejaVu Sans Mono" },  // OCR-B
        { "DejaVu Sans Mono" },  // OCR-A
        { "Liberation Mono" },  // Orator
        { "Liberation Mono" },  // Orator-S
        { "Liberation Serif", true },  // Script C
        { "Liberation Serif" },  // Roman T
        { "Liberation Sans" },  // Sans Serif H
    } };
    return typeface < Families.size() ? Families[typeface] : FaceFamily { DefaultFamily };
}

}  // namespace vm::escp
