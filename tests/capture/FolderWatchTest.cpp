#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "capture/CaptureFolder.h"
#include "capture/FolderWatch.h"
#include "support/TempRoot.h"

namespace {

namespace stdfs = std::filesystem;
using namespace std::chrono_literals;
using vm::capture::FolderWatch;
using Names = std::vector<std::string>;

constexpr auto Quiet = 200ms;

struct Watched {
    vm::test::TempRoot root;
    FolderWatch watch { root.path(), Quiet, &vm::capture::CaptureFolder::isJobName };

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

// Takes CAP_LEASE from this thread for its life: root without it, like any other user,
// may take a lease only on its own files.
class WithoutLeaseRight {
public:
    WithoutLeaseRight()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        __user_cap_data_struct lowered[2] = { m_saved[0], m_saved[1] };
        lowered[0].effective &= ~(1u << CAP_LEASE);
        ::syscall(SYS_capset, &m_header, lowered);
    }
    ~WithoutLeaseRight() { ::syscall(SYS_capset, &m_header, m_saved); }
    WithoutLeaseRight(const WithoutLeaseRight&) = delete;
    WithoutLeaseRight& operator=(const WithoutLeaseRight&) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
};

// A shared drop folder: the file is another user's, so the watcher may take no lease on
// it, and a writer that keeps it open must still be waited for.
TEST(FolderWatch, WaitsForAWriterOfAFileItMayTakeNoLeaseOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    Watched folder;
    if (!leasesWork(folder.root.path()))
        GTEST_SKIP() << "the file system grants no leases";
    const int fd = ::open((folder / "bill.prn").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    WithoutLeaseRight withoutLease;
    ASSERT_FALSE(vm::capture::leaseSaysOpen(folder / "bill.prn").has_value());
    ASSERT_EQ(::write(fd, "half a bill", 11), 11);
    EXPECT_EQ(folder.complete(), Names {});
    EXPECT_EQ(folder.complete(10s), Names {});  // unchanged, but still open
    ::close(fd);
    EXPECT_EQ(folder.complete(), Names {});  // closed, but the close alone does not tell
    EXPECT_EQ(folder.complete(Quiet), Names { "bill.prn" });
}

TEST(FolderWatch, SeesWhichProcessesHaveAFileOpen)
{
    vm::test::TempRoot root;
    const stdfs::path file = root.path() / "bill.prn";
    write(file, "a bill");
    EXPECT_FALSE(vm::capture::openInAnyProcess(file));

    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(vm::capture::openInAnyProcess(file));  // this process's own descriptor
    int hold[2];
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Keeps only a copy of the descriptor, until the test lets go.
        ::close(hold[1]);
        char byte;
        ::_exit(::read(hold[0], &byte, 1) == 0 ? 0 : 1);
    }
    ::close(hold[0]);
    ::close(fd);
    EXPECT_TRUE(vm::capture::openInAnyProcess(file));  // the child's copy
    ::close(hold[1]);
    ::waitpid(child, nullptr, 0);
    EXPECT_FALSE(vm::capture::openInAnyProcess(file));
}

TEST(FolderWatch, TakesFilesThatWereThereBeforeOnceTheyStayUnchanged)
{
    vm::test::TempRoot root;
    write(root.path() / "early.prn", "E");
    stdfs::create_directories(root.path() / "folder.prn");
    write(root.path() / ".hidden.prn", "H");
    FolderWatch watch(root.path(), Quiet, &vm::capture::CaptureFolder::isJobName);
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
