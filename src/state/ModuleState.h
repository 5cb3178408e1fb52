#pragma once

#include <cstdint>
#include <string>

namespace vm::state {

/// The feature flags of a report window; 0 hides the feature, any other value shows it.
struct PreviewFeatures {
    uint8_t Cont = 0;
    uint8_t Edit = 0;
    uint8_t Search = 0;
    uint8_t Import = 0;
    uint8_t Export = 0;
    uint8_t Color = 0;
    uint8_t Print = 0;
};

/// Values held once per component instance and thread, shared by every Class1 object
/// and every window: how a call hands a file and its options to a window that loads
/// later. Each is overwritten by the next call that sets it.
struct ModuleState {
    std::u16string ReportPath;
    std::u16string BrowserPath;
    uint8_t PaperHeight = 0;
    std::u16string TargetPrinter;
    uint8_t Cond17 = 0;
    uint8_t Cond12 = 0;
    PreviewFeatures Features;
    bool WindowOpen = false;
    std::u16string SettingsName;
};

/// The state of the calling thread; it lives until the thread ends.
inline ModuleState& moduleState()
{
    thread_local ModuleState state;
    return state;
}

}  // namespace vm::state
