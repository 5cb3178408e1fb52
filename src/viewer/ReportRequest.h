#pragma once

#include <cstdint>
#include <string>

#include "state/ModuleState.h"

namespace vm::viewer {

/// What a report window is opened on: the print file and the options its opener chose.
struct ReportRequest {
    std::u16string path;  // the print file, a DOS or POSIX path
    state::PreviewFeatures features;
    uint8_t paperHeight = 0;  // inches for the print panel; 0 stands for 6
    std::u16string targetPrinter;  // the printer the print panel selects; empty: the default
    uint8_t cond17 = 0;
    uint8_t cond12 = 0;
};

/// A request for `path` with the print options the host last left in the module state
/// (PreviewReport sets them; a window opened for the component's own file, such as the
/// stickers, takes them as they are).
inline ReportRequest requestWithHostOptions(std::u16string path)
{
    const auto& state = state::moduleState();
    return { std::move(path), state.Features, state.PaperHeight, state.TargetPrinter, state.Cond17, state.Cond12 };
}

}  // namespace vm::viewer
