#include "util/Colours.h"

#include <cmath>

#include "automation/AutomationError.h"

namespace vm::util {

namespace {

uint8_t toByte(double value)
{
    if (value < 0 || value > 255)
        automation::raise(automation::err::Overflow);
    return static_cast<uint8_t>(value);
}

}  // namespace

uint8_t RgbR(int32_t Colr)
{
    // C++ % keeps the sign of the dividend, as the platform's Mod does.
    return static_cast<uint8_t>(Colr % 65536 % 256);
}

uint8_t RgbG(int32_t Colr)
{
    return toByte(std::floor((Colr % 65536) / 256.0));
}

uint8_t RgbB(int32_t Colr)
{
    return toByte(std::floor(Colr / 65536.0));
}

}  // namespace vm::util
