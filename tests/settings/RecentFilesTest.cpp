#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "automation/Text.h"
#include "settings/RecentFiles.h"

using namespace vm;

namespace {

// Values kept in memory under "section/key".
class MemoryStore : public platform::store::SettingsStore {
public:
    std::u16string read(std::u16string_view section, std::u16string_view key, std::u16string_view fallback) override
    {
        const auto found = values.find(std::u16string(section) + u"/" + std::u16string(key));
        return found == values.end() ? std::u16string(fallback) : found->second;
    }
    void write(std::u16string_view section, std::u16string_view key, std::u16string_view value) override
    {
        values[std::u16string(section) + u"/" + std::u16string(key)] = value;
    }
    std::map<std::u16string, std::u16string> values;
};

TEST(RecentFiles, TheLatestComesFirstOnceAndTheListKeepsEight)
{
    struct Case {
        const char* name;
        std::vector<std::u16string> remembered;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        { "none", {}, {} },
        { "one", { u"/a.prn" }, { u"/a.prn" } },
        { "latest first", { u"/a.prn", u"/b.prn", u"/c.prn" }, { u"/c.prn", u"/b.prn", u"/a.prn" } },
        { "again moves up", { u"/a.prn", u"/b.prn", u"/a.prn" }, { u"/a.prn", u"/b.prn" } },
        { "empty ignored", { u"/a.prn", u"" }, { u"/a.prn" } },
        { "nine keep eight", { u"/1", u"/2", u"/3", u"/4", u"/5", u"/6", u"/7", u"/8", u"/9" },
            { u"/9", u"/8", u"/7", u"/6", u"/5", u"/4", u"/3", u"/2" } },
        { "the oldest drops out after a move", { u"/1", u"/2", u"/3", u"/4", u"/5", u"/6", u"/7", u"/8", u"/1", u"/9" },
            { u"/9", u"/1", u"/8", u"/7", u"/6", u"/5", u"/4", u"/3" } },
    };
    for (const auto& c : cases) {
        MemoryStore store;
        for (const auto& path : c.remembered)
            settings::rememberRecentFile(store, path);
        EXPECT_EQ(settings::readRecentFiles(store), c.expected) << c.name;
    }
}

TEST(RecentFiles, KeptAsFile1ToFile8InTheirSection)
{
    MemoryStore store;
    settings::rememberRecentFile(store, u"/old.prn");
    settings::rememberRecentFile(store, u"/new.prn");
    EXPECT_EQ(store.values[u"RecentFiles/File1"], u"/new.prn");
    EXPECT_EQ(store.values[u"RecentFiles/File2"], u"/old.prn");
    EXPECT_EQ(store.values[u"RecentFiles/File8"], u"");
    EXPECT_EQ(store.values.size(), 8u);
    // A gap a hand-edited file left is skipped.
    store.values[u"RecentFiles/File1"] = u"";
    EXPECT_EQ(settings::readRecentFiles(store), (std::vector<std::u16string> { u"/old.prn" }));
}

}  // namespace
