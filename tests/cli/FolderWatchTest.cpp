#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/CaptureFolder.h"
#include "cli/FolderWatch.h"
#include "support/TempRoot.h"

namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;
using vm::cli::FolderWatch;
using Names = std::vector<std::string>;

constexpr auto Quiet = 200ms;

struct Watched {
    vm::test::TempRoot root;
    FolderWatch watch { root.path(), Quiet, &vm::cli::CaptureFolder::isJobName };

    stdfs::path operator/(const char* name) const { return root.path() / name; }
    // The files complete at `later` from now, after the events that came.
    Names complete(std::chrono::milliseconds later = 0ms)
    {
        watch.readEvents();
        return watch.takeComplete(FolderWatch::Clock::now() + later);
    }
};

void write(const stdfs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
}

TEST(FolderWatch, TakesAFileWhenItsWriterClosesItInTheOrderTheyCame)
{
    Watched folder;
    write(folder / "b.prn", "B");
    write(folder / "a.prn", "A");
    EXPECT_EQ(folder.complete(), (Names { "b.prn", "a.prn" }));
    EXPECT_EQ(folder.complete(10s), Names {});  // each is given once
    EXPECT_FALSE(folder.watch.nextLook());
}

// Whether the file system of `folder` grants leases (some network file systems do not).
bool leasesWork(const stdfs::path& folder)
{
    write(folder / ".probe", "");
    const int fd = ::open((folder / ".probe").c_str(), O_RDONLY);
    const bool granted = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    ::close(fd);
    stdfs::remove(folder / ".probe");
    return granted;
}

TEST(FolderWatch, WaitsForAWriterThatKeepsTheFileOpenHoweverLongItPauses)
{
    Watched folder;
    if (!leasesWork(folder.root.path()))
        GTEST_SKIP() << "the file system grants no leases";
    const int fd = ::open((folder / "slow.prn").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "first", 5), 5);
    EXPECT_EQ(folder.complete(), Names {});
    EXPECT_EQ(folder.complete(10s), Names {});  // unchanged, but still open
    EXPECT_TRUE(folder.watch.nextLook());
    ASSERT_EQ(::write(fd, " second", 7), 7);
    ::close(fd);
    EXPECT_EQ(folder.complete(), Names { "slow.prn" });
}

TEST(FolderWatch, TakesFilesThatWereThereBeforeOnceTheyStayUnchanged)
{
    vm::test::TempRoot root;
    write(root.path() / "early.prn", "E");
    stdfs::create_directories(root.path() / "folder.prn");
    write(root.path() / ".hidden.prn", "H");
    FolderWatch watch(root.path(), Quiet, &vm::cli::CaptureFolder::isJobName);
    const auto start = FolderWatch::Clock::now();
    EXPECT_EQ(watch.takeComplete(start), Names {});
    EXPECT_EQ(watch.takeComplete(start + Quiet / 2), Names {});
    EXPECT_EQ(watch.takeComplete(start + Quiet), Names { "early.prn" });
}

TEST(FolderWatch, LeavesOutHiddenTemporaryAndRemovedFilesButTakesOnesMovedIn)
{
    Watched folder;
    write(folder / ".bill.prn.tmp", "x");
    write(folder / "bill.part", "x");
    stdfs::create_directories(folder / "sub.prn");
    EXPECT_EQ(folder.complete(10s), Names {});
    stdfs::rename(folder / ".bill.prn.tmp", folder / "bill.prn");
    EXPECT_EQ(folder.complete(), Names { "bill.prn" });

    const int fd = ::open((folder / "gone.prn").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    stdfs::remove(folder / "gone.prn");
    ::close(fd);
    EXPECT_EQ(folder.complete(10s), Names {});
    EXPECT_FALSE(folder.watch.nextLook());
}

}  // namespace
