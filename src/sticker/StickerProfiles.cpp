/*
 * Reads and writes the five sticker profiles as text values in one store section, each key being
 * the profile number followed by a setting suffix. The edition constructor opens the per-user
 * store under the edition's file name; the other constructor takes any SettingsStore. read fills
 * every field, using each key's default where the store has no value, and write stores the fields
 * in the same key scheme.
 */
#include "sticker/StickerProfiles.h"

#include "platform/store/UserSettingsStore.h"
#include "sticker/StickerTexts.h"

namespace vm::sticker {

StickerProfiles::StickerProfiles(settings::Edition edition)
    : m_store(std::make_unique<platform::store::UserSettingsStore>(std::u16string(settings::fileName(edition))))
{ }

StickerProfiles::StickerProfiles(std::unique_ptr<platform::store::SettingsStore> store)
    : m_store(std::move(store))
{ }

StickerProfile StickerProfiles::read(std::u16string_view profileNo)
{
    // Example: profile 2's space setting is stored under "2" followed by keys::Space.
    const std::u16string n(profileNo);
    auto get = [&](std::u16string_view suffix, std::u16string_view defaultValue) {
        return m_store->read(keys::Section, n + std::u16string(suffix), defaultValue);
    };
    StickerProfile profile;
    profile.space = get(keys::Space, keys::DefaultSpace);
    profile.col = get(keys::Col, keys::DefaultCol);
    profile.row = get(keys::Row, keys::DefaultRow);
    profile.blankLine = get(keys::BlankLine, keys::DefaultBlankLine);
    profile.maxFieldLength = get(keys::MaxFieldLength, keys::DefaultMaxFieldLength);
    profile.printStyle = get(keys::PrintStyle, keys::DefaultPrintStyle);
    // A missing key gives its default, so a profile that was never saved still reads in full.
    profile.fieldCount = get(keys::FieldCountRead, keys::DefaultFieldCount);
    for (int k = 0; k < 5; ++k)
        profile.lines[k] = get(keys::line(k + 1), keys::DefaultLine);
    return profile;
}

void StickerProfiles::write(std::u16string_view profileNo, const StickerProfile& profile)
{
    const std::u16string n(profileNo);
    auto put = [&](std::u16string_view suffix, std::u16string_view value) {
        m_store->write(keys::Section, n + std::u16string(suffix), value);
    };
    put(keys::Space, profile.space);
    put(keys::Col, profile.col);
    put(keys::Row, profile.row);
    put(keys::BlankLine, profile.blankLine);
    put(keys::MaxFieldLength, profile.maxFieldLength);
    put(keys::FieldCountWritten, profile.fieldCount);
    put(keys::PrintStyle, profile.printStyle);
    // Line keys run from 1 to 5, while lines holds them at 0 to 4.
    for (int k = 0; k < 5; ++k)
        put(keys::line(k + 1), profile.lines[k]);
}

}  // namespace vm::sticker
