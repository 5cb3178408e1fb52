#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/SettingsStore.h"
#include "settings/Edition.h"

namespace vm::sticker {

/// One profile's settings, as text, as the store keeps them.
struct StickerProfile {
    std::u16string space;
    std::u16string col;
    std::u16string row;
    std::u16string blankLine;
    std::u16string maxFieldLength;
    std::u16string fieldCount;
    std::u16string printStyle;
    std::array<std::u16string, 5> lines;
};

/// The five numbered sticker profiles in the per-user settings store: section
/// "Sticker", keys the profile number followed by a suffix ("2 Space"). A key never
/// written reads as its default. Store failures are raised as AutomationError.
class StickerProfiles {
public:
    /// The edition's store, under the component's file name.
    explicit StickerProfiles(settings::Edition edition);
    explicit StickerProfiles(std::unique_ptr<platform::store::SettingsStore> store);

    StickerProfile read(std::u16string_view profileNo);
    /// Writes every key, in the order the window saves them.
    void write(std::u16string_view profileNo, const StickerProfile& profile);

private:
    std::unique_ptr<platform::store::SettingsStore> m_store;
};

}  // namespace vm::sticker
