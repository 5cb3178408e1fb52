#pragma once

#include <string>

#include "automation/AutomationError.h"

namespace vm::automation {

/// What a command writes to standard error when a call fails: "Error 53: File not
/// found", followed by the file's path when the error is about a file the text does
/// not already name.
std::string errorLine(const automation::AutomationError& error);

}  // namespace vm::automation
