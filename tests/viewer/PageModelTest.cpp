#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "richtext/RichTextTestSupport.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"
#include "viewer/PageModel.h"

namespace vm::viewer {
namespace {

namespace stdfs = std::filesystem;

const stdfs::path data = VM003_TEST_DATA;

std::vector<std::string> allPages(const PageModel& model)
{
    std::vector<std::string> pages;
    for (int32_t i = 0; i <= model.pageCount(); ++i)
        pages.emplace_back(model.pageBytes(i));
    return pages;
}

TEST(PageModel, CutsAtFormFeeds)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> pages;  // every element of Pages, the last one included
        int32_t count;
    };
    const Case cases[] = {
        { "every page ended", "A\fB\f", { "A", "B", "" }, 2 },
        { "last page not ended", "A\fB", { "A", "B" }, 1 },
        { "no form feed", "A", { "A", "" }, 1 },
        { "empty page", "A\f\f", { "A", "", "" }, 2 },
        { "empty file", "", { "", "" }, 1 },
        { "only form feeds", "\f\f\f", { "", "", "", "" }, 3 },
        { "NUL bytes", std::string("a\0b\f\0\f", 6), { std::string("a\0b", 3), std::string(1, '\0'), "" }, 2 },
        { "CR-only line ends", "one\rtwo\r\fthree\r\f", { "one\rtwo\r", "three\r", "" }, 2 },
        { "line ends around form feeds stay", "\r\nA\r\n\f\r\nB\f", { "\r\nA\r\n", "\r\nB", "" }, 2 },
    };
    for (const auto& c : cases) {
        const PageModel model = PageModel::fromBytes(c.bytes);
        EXPECT_EQ(model.pageCount(), c.count) << c.name;
        EXPECT_EQ(allPages(model), c.pages) << c.name;
        EXPECT_EQ(model.bytes(), c.bytes) << c.name;
    }
}

TEST(PageModel, ShownPageEndsWithExactlyOneFormFeed)
{
    struct Case {
        int32_t index;
        std::u16string shown;
    };
    const PageModel model = PageModel::fromBytes("\x1B"
                                                 "E\xE9\r\n\f\f");
    const Case cases[] = {
        { 0,
            u"\x1B"
            u"E\u00E9\r\n\f" },
        { 1, u"\f" },
        { 2, u"\f" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.shownPageText(c.index), c.shown) << c.index;
        EXPECT_EQ(model.pageText(c.index) + u"\f", c.shown) << c.index;
    }
}

TEST(PageModel, IndicesOutsidePagesAreSubscriptErrors)
{
    const PageModel model = PageModel::fromBytes("A\fB\f");
    const int32_t indices[] = { -1, 3, 1000 };
    for (const int32_t index : indices) {
        EXPECT_AUTOMATION_ERROR(model.pageBytes(index), 9);
        EXPECT_AUTOMATION_ERROR(model.pageText(index), 9);
        EXPECT_AUTOMATION_ERROR(model.shownPageText(index), 9);
    }
}

TEST(PageModel, DefaultIsAnEmptyFile)
{
    const PageModel model;
    EXPECT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.shownPageText(0), u"\f");
}

TEST(PageModel, LoadsFiles)
{
    test::TempRoot root;
    std::ofstream(root.path() / "empty.prn");
    struct Case {
        stdfs::path path;
        int32_t count;
        std::u16string firstPage;
        std::u16string lastPage;  // the page at pageCount() − 1
    };
    const Case cases[] = {
        { data / "three_pages.prn", 3,
            u"Page one\r\n\x1B"
            u"EBold\x1B"
            u"F\r\n",
            u"Page three\r\n" },
        { root.path() / "empty.prn", 1, u"", u"" },
        // A rich-text file is cut by its plain text.
        { data / "report.rtf", 1, u"Sales Register\r\nCafé total\r\n", u"Sales Register\r\nCafé total\r\n" },
    };
    for (const auto& c : cases) {
        const PageModel model = PageModel::load(c.path);
        EXPECT_EQ(model.pageCount(), c.count) << c.path;
        EXPECT_EQ(model.pageText(0), c.firstPage) << c.path;
        EXPECT_EQ(model.pageText(model.pageCount() - 1), c.lastPage) << c.path;
    }
}

TEST(PageModel, LoadErrorsAreThoseOfTheFileSystem)
{
    test::TempRoot root;
    struct Case {
        stdfs::path path;
        int number;
    };
    const Case cases[] = {
        { root.path() / "missing.prn", 53 },
        { root.path() / "no folder" / "x.prn", 76 },
        { root.path(), 75 },
    };
    for (const auto& c : cases)
        EXPECT_AUTOMATION_ERROR(PageModel::load(c.path), c.number);
}

TEST(PageModel, TextFromAViewKeepsUnitsTheCodePageLacks)
{
    const PageModel model = PageModel::fromText(u"Жук\fé\f");
    EXPECT_EQ(model.pageCount(), 2);
    EXPECT_EQ(model.pageText(0), u"Жук");
    EXPECT_EQ(model.pageBytes(0), "???");
    EXPECT_EQ(model.pageText(1), u"é");
    EXPECT_EQ(model.wholeText(), u"Жук\fé\f");
}

TEST(PageModel, WholeTextIsTheFileDecoded)
{
    const PageModel model = PageModel::fromBytes("a\f\x80\f");
    EXPECT_EQ(model.wholeText(), u"a\f€\f");
}

TEST(PageModel, AFileChangedWhileOpenNeverCrashesTheReader)
{
    test::TempRoot root;
    const stdfs::path file = root.path() / "ledger.prn";
    const std::string page(20000, 'x');
    std::ofstream(file, std::ios::binary) << page << '\f' << page << '\f' << page << '\f';
    const PageModel model = PageModel::load(file);
    ASSERT_EQ(model.pageCount(), 3);
    ASSERT_TRUE(model.file().mapped());
    EXPECT_FALSE(model.file().changedInPlace());

    // Cut short in place: the lost pages read as zeros, and the model knows.
    stdfs::resize_file(file, 100);
    const std::string last(model.pageBytes(2));
    EXPECT_EQ(last, std::string(page.size(), '\0'));
    EXPECT_EQ(model.pageBytes(0).substr(0, 100), page.substr(0, 100));
    EXPECT_TRUE(model.file().damaged());
    EXPECT_TRUE(model.file().changedInPlace());
}

TEST(PageModel, AFileReplacedWhileOpenKeepsWhatWasLoaded)
{
    test::TempRoot root;
    const stdfs::path file = root.path() / "ledger.prn";
    std::ofstream(file, std::ios::binary) << "old one\fold two\f";
    const PageModel model = PageModel::load(file);
    std::ofstream(root.path() / "new.prn", std::ios::binary) << "new\f";
    stdfs::rename(root.path() / "new.prn", file);
    stdfs::remove(file);
    EXPECT_EQ(model.bytes(), "old one\fold two\f");
    EXPECT_FALSE(model.file().changedInPlace());
    EXPECT_FALSE(model.file().damaged());
}

TEST(PageModel, PageOfAnOffsetCountsTheFormFeedWithItsPage)
{
    const PageModel model = PageModel::fromBytes("ab\fcd\f\fe");
    const std::pair<size_t, int32_t> cases[] = { { 0, 0 }, { 2, 0 }, { 3, 1 }, { 5, 1 }, { 6, 2 }, { 7, 3 }, { 8, 3 } };
    for (const auto& [offset, page] : cases)
        EXPECT_EQ(model.pageOfOffset(offset), page) << offset;
    EXPECT_EQ(model.pageOffset(1), 3u);
}

}  // namespace
}  // namespace vm::viewer
