#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "sticker/StickerProfiles.h"

namespace vm::sticker {
namespace {

// Keeps values by lower-cased section and key, as the store matches them, and records
// every write in order.
class RecordingStore : public platform::store::SettingsStore {
public:
    std::u16string read(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue) override
    {
        const auto found = values.find(automation::lowerCase(section) + u"|" + automation::lowerCase(key));
        return found == values.end() ? std::u16string(defaultValue) : found->second;
    }
    void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) override
    {
        writes.push_back(std::u16string(section) + u"|" + std::u16string(key) + u"=" + std::u16string(value));
        values[automation::lowerCase(section) + u"|" + automation::lowerCase(key)] = value;
    }

    std::map<std::u16string, std::u16string> values;
    std::vector<std::u16string> writes;
};

TEST(StickerProfiles, WritesEveryKeyInTheWindowsOrderAndReadsThemBack)
{
    auto store = std::make_unique<RecordingStore>();
    RecordingStore& recorded = *store;
    StickerProfiles profiles(std::move(store));
    const StickerProfile saved { u"2", u"4", u"9", u"0", u"20", u"4", u"1", { u" a ", u"b", u"", u"d", u"e  " } };
    profiles.write(u"3", saved);
    const std::vector<std::u16string> expected = { u"Sticker|3 Space=2", u"Sticker|3 Col=4", u"Sticker|3 Row=9",
        u"Sticker|3 Blankline=0", u"Sticker|3 MaxFL=20", u"Sticker|3 MaxF=4", u"Sticker|3 PrintStyle=1",
        u"Sticker|3 1= a ", u"Sticker|3 2=b", u"Sticker|3 3=", u"Sticker|3 4=d", u"Sticker|3 5=e  " };
    EXPECT_EQ(recorded.writes, expected);

    const StickerProfile read = profiles.read(u"3");
    EXPECT_EQ(read.space, u"2");
    EXPECT_EQ(read.col, u"4");
    EXPECT_EQ(read.row, u"9");
    EXPECT_EQ(read.blankLine, u"0");
    EXPECT_EQ(read.maxFieldLength, u"20");
    EXPECT_EQ(read.fieldCount, u"4");
    EXPECT_EQ(read.printStyle, u"1");
    EXPECT_EQ(read.lines, saved.lines);
}

TEST(StickerProfiles, MissingKeysReadAsTheDefaults)
{
    StickerProfiles profiles(std::make_unique<RecordingStore>());
    const StickerProfile read = profiles.read(u"5");
    EXPECT_EQ(read.space, u"3");
    EXPECT_EQ(read.col, u"6");
    EXPECT_EQ(read.row, u"12");
    EXPECT_EQ(read.blankLine, u"3");
    EXPECT_EQ(read.maxFieldLength, u"4");
    EXPECT_EQ(read.fieldCount, u"1");
    EXPECT_EQ(read.printStyle, u"0");
    for (const auto& line : read.lines)
        EXPECT_EQ(line, u" ");
}

}  // namespace
}  // namespace vm::sticker
