#pragma once

#include <cstdint>
#include <string>

namespace vm::util {

/// The name of month `Mon`, 1-based ("January" to "December", February spelt
/// "Febuary" as the reports print it). A month outside 1 to 12 raises 94.
std::u16string MonName(uint8_t Mon);

}  // namespace vm::util
