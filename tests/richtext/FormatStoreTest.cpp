#include <vector>

#include <gtest/gtest.h>

#include "richtext/FormatStore.h"
#include "richtext/RichTextTestSupport.h"
#include "util/ErrorMatchers.h"

namespace vm::richtext {
namespace {

CharFormat colored(int32_t color)
{
    return CharFormat { color, false, false, 11.25 };
}

TEST(FormatStore, FormatsNoLongerUsedAreReclaimed)
{
    // Far more distinct colours over time than ids, but few at once.
    FormatStore store;
    store.assign(4, CharFormat {});
    for (int32_t color = 1; color <= 70000; ++color)
        store.modify(1, 2, [color](CharFormat& f) { f.color = color; });
    store.replace(3, 1, 2, colored(5));
    EXPECT_EQ(store.runs(0, store.size()),
        (Runs { { 0, 1, CharFormat {} }, { 1, 2, colored(70000) }, { 3, 2, colored(5) } }));
}

TEST(FormatStore, MoreDistinctFormatsThanIdsIsOutOfMemoryAndChangesNothing)
{
    constexpr int32_t ids = 65536;
    FormatStore store;
    store.assign(ids + 1, CharFormat {});
    for (int32_t pos = 1; pos < ids; ++pos)
        store.modify(pos, 1, [pos](CharFormat& f) { f.color = pos; });
    const auto before = store.runs(0, store.size());
    EXPECT_AUTOMATION_ERROR(store.modify(ids, 1, [](CharFormat& f) { f.color = -1; }), 7);
    EXPECT_AUTOMATION_ERROR(store.replace(0, 0, 1, colored(-2)), 7);
    EXPECT_EQ(store.runs(0, store.size()), before);
}

TEST(FormatStore, CommonValueOfARange)
{
    FormatStore store;
    store.assign(6, CharFormat {});
    store.modify(2, 2, [](CharFormat& f) { f.bold = true; });
    store.modify(3, 3, [](CharFormat& f) { f.color = 9; });
    struct Case {
        int32_t start;
        int32_t length;
        std::optional<bool> bold;
        std::optional<int32_t> color;
    };
    const Case cases[] = {
        { 0, 2, false, 0 },
        { 2, 2, true, std::nullopt },
        { 3, 3, std::nullopt, 9 },
        { 0, 6, std::nullopt, std::nullopt },
        { 4, 1, false, 9 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.common(c.start, c.length, &CharFormat::bold), c.bold) << c.start << "+" << c.length;
        EXPECT_EQ(store.common(c.start, c.length, &CharFormat::color), c.color) << c.start << "+" << c.length;
    }
}

}  // namespace
}  // namespace vm::richtext
