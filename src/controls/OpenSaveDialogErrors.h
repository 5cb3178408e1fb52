#pragma once

#include <cstdint>
#include <string>

namespace vm::controls {

/// The error number `cOpenSaveDialog` raises for an extended error code of the file
/// dialogs (0 is a cancel) and its description.
struct OpenSaveDialogError {
    int32_t number;
    std::u16string description;
};

/// Number and text for `extendedError`; a code without an entry is raised with its own
/// number and "Unknown error code of " followed by the code in decimal.
OpenSaveDialogError openSaveDialogError(int32_t extendedError);

}  // namespace vm::controls
