/*
 * Exercises JobArchive, which stores each kept job's PDF in a folder along with its text and
 * metadata, and answers searches, key lookups and pruning over them. Each test builds a fresh
 * archive under a temporary root. entry() fills an ArchiveEntry whose PDF bytes are '%PDF-1.7 '
 * plus the title, so a file's contents and size can be checked exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "printserver/JobArchive.h"
#include "printserver/JobRendering.h"
#include "support/TempRoot.h"

using namespace vm::printserver;

namespace {

ArchiveEntry entry(const std::string& printer, int job, const std::string& title, int64_t received,
    const std::string& text, const std::string& key = {})
{
    return { printer, job, title, "accounts", received, "%PDF-1.7 " + title, text, 1, key };
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

constexpr int64_t Day = 24 * 60 * 60;
constexpr int64_t December12 = 1797033600;  // 2026-12-12 00:00 UTC

}  // namespace

TEST(JobArchive, FindsJobsByTheirTextPrinterAndDate)
{
    vm::test::TempRoot root;
    JobArchive archive(root.path() / "archive");
    archive.keep(entry("bills", 1, "Bill 1187", December12, "VELMORA TRADERS\nGSTIN 27ABCDE1234F1Z5\nTotal 4840.50\n"));
    archive.keep(entry("bills", 2, "Bill 1188", December12 + Day, "VELMORA TRADERS\nGSTIN 29XYZAB9876K1Z2\n"));
    archive.keep(entry("labels", 1, "Labels", December12 + 2 * Day, "Shree Ganesh Stores\nGSTIN 27ABCDE1234F1Z5\n"));

    struct Case {
        ArchiveQuery query;
        std::vector<std::string> titles;  // newest first
    };
    // Text search ignores letter case and needs every word, found anywhere in the job text; a
    // quoted phrase followed by a dangling OR finds nothing. A printer name narrows the search.
    // The third and fourth fields bound the received time: a job received exactly on the lower
    // bound is included, one on the upper bound is excluded, and 0 leaves that side open. Empty
    // text matches every job.
    const Case cases[] = {
        { { "27ABCDE1234F1Z5" }, { "Labels", "Bill 1187" } },
        { { "27abcde1234f1z5" }, { "Labels", "Bill 1187" } },
        { { "velmora gstin" }, { "Bill 1188", "Bill 1187" } },
        { { "4840.50" }, { "Bill 1187" } },
        { { "\"Shree Ganesh\" OR" }, {} },
        { { "Shree Ganesh" }, { "Labels" } },
        { { "1188" }, { "Bill 1188" } },
        { { "27ABCDE1234F1Z5", "bills" }, { "Bill 1187" } },
        { { "", "", December12 + Day, 0 }, { "Labels", "Bill 1188" } },
        { { "VELMORA", "", 0, December12 + Day }, { "Bill 1187" } },
        { { "nowhere" }, {} },
        { { "" }, { "Labels", "Bill 1188", "Bill 1187" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.text + " " + c.query.printer);
        std::vector<std::string> titles;
        for (const auto& job : archive.search(c.query))
            titles.push_back(job.title);
        EXPECT_EQ(titles, c.titles);
    }
}

TEST(JobArchive, NeverWritesOverAPdf)
{
    vm::test::TempRoot root;
    JobArchive archive(root.path() / "archive");
    const auto first = archive.keep(entry("bills", 7, "Same", December12, "one"));
    // The same printer, job number, title and time twice must still give two files, with the first
    // keeping its own bytes.
    const auto second = archive.keep(entry("bills", 7, "Same", December12, "two"));
    EXPECT_NE(first.pdf, second.pdf);
    EXPECT_EQ(contents(first.pdf), "%PDF-1.7 Same");
    EXPECT_TRUE(std::filesystem::exists(second.pdf));
    // The file name ends with the printer, job number and title, after a leading part these checks
    // do not pin down.
    EXPECT_EQ(first.pdf.filename().string().rfind("-bills-job7-Same.pdf"),
        first.pdf.filename().string().size() - std::string("-bills-job7-Same.pdf").size());
    // Nothing else is left in the folder: no temporary file.
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(root.path() / "archive"))
        files += file.path().extension() == ".pdf" || file.path().filename().string().rfind(".incoming", 0) == 0;
    EXPECT_EQ(files, 2);
}

TEST(JobArchive, KnowsAJobKeptByItsKey)
{
    vm::test::TempRoot root;
    JobArchive archive(root.path() / "archive");
    EXPECT_FALSE(archive.holds("p00001j000000003-x.prn@1.2:300"));
    archive.keep(entry("bills", 3, "x", December12, "text", "p00001j000000003-x.prn@1.2:300"));
    EXPECT_TRUE(archive.holds("p00001j000000003-x.prn@1.2:300"));
    // Kept across a reopening, as after a restart.
    JobArchive reopened(root.path() / "archive");
    EXPECT_TRUE(reopened.holds("p00001j000000003-x.prn@1.2:300"));
    EXPECT_THROW(reopened.keep(entry("bills", 3, "x", December12, "text", "p00001j000000003-x.prn@1.2:300")), JobError);
    EXPECT_EQ(reopened.search({}).size(), 1u);
}

TEST(JobArchive, PrunesByAgeAndSize)
{
    vm::test::TempRoot root;
    JobArchive archive(root.path() / "archive");
    std::vector<ArchivedJob> kept;
    for (int day = 0; day < 5; ++day)
        kept.push_back(archive.keep(entry("bills", day + 1, "Bill", December12 + day * Day, "text")));
    // Jobs received strictly before the cutoff go, so days 0 and 1 are removed and day 2 stays. A
    // size limit of 0 sets no size bound.
    EXPECT_EQ(archive.prune(December12 + 2 * Day, 0), 2);
    EXPECT_FALSE(std::filesystem::exists(kept[0].pdf));
    EXPECT_FALSE(std::filesystem::exists(kept[1].pdf));
    EXPECT_TRUE(std::filesystem::exists(kept[2].pdf));
    const uint64_t onePdf = std::string("%PDF-1.7 Bill").size();
    // With no age cutoff, a cap of two PDFs' bytes over three remaining jobs drops the oldest one,
    // leaving days 3 and 4. After that, find() no longer knows the pruned id.
    EXPECT_EQ(archive.prune(0, 2 * onePdf), 1);
    EXPECT_FALSE(std::filesystem::exists(kept[2].pdf));
    EXPECT_EQ(archive.search({}).size(), 2u);
    EXPECT_FALSE(archive.find(kept[2].id));
    EXPECT_TRUE(archive.find(kept[4].id));
}

TEST(JobArchive, AFolderThatIsGoneFailsTheJobWithAMessage)
{
    vm::test::TempRoot root;
    const auto folder = root.path() / "archive";
    JobArchive archive(folder);
    // The folder replaced by a file under the server's feet (a disk unmounted, a mistake).
    std::filesystem::rename(folder, root.path() / "moved");
    // A file at the old path leaves keep() unable to store anything there. The error must name the
    // folder, and the failed job must not show up in searches.
    std::ofstream(folder) << "not a folder";
    try {
        archive.keep(entry("bills", 1, "Bill", December12, "text"));
        ADD_FAILURE() << "kept a job in a folder that is gone";
    } catch (const JobError& error) {
        EXPECT_NE(std::string(error.what()).find("archive folder " + folder.string()), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(archive.search({}).empty());
}
