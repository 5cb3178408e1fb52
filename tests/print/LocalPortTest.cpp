/*
 * Tests printLocalPort, which copies a print file to localdos.prn in a work folder chosen by
 * edition, writes a dosprn.sh command file that cats that copy into the printer device, and hands
 * the command file to a CommandStarter. The fixture points VM003_PRN at a device path under a
 * temporary root and TMPDIR at that root's tmp folder, and unsets both afterwards.
 * RecordingStarter replaces the real starter so tests can see which file would run. The last test
 * uses the default starter with a FIFO as the device, so the detached shell's output can be read
 * back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/Files.h"
#include "print/LocalPort.h"
#include "support/TempRoot.h"

using vm::print::CommandStarter;
using vm::print::printLocalPort;
using vm::settings::Edition;
namespace stdfs = std::filesystem;
namespace fs = vm::platform::fs;

namespace {

// Records the command files it is asked to start instead of starting them.
struct RecordingStarter {
    // Each command file passed to the starter, in call order.
    std::vector<stdfs::path> started;
    // The lambda captures this, so the RecordingStarter must outlive every use of the returned
    // starter. Returning true reports the start as successful.
    CommandStarter starter()
    {
        return [this](const stdfs::path& file) {
            started.push_back(file);
            return true;
        };
    }
};

class LocalPortTest : public ::testing::Test {
protected:
    // setenv with overwrite 1 replaces any value from the outer environment. The print file mixes
    // escape bytes, a form feed and bytes 0x80 and 0xFF, so the copies below are checked byte for
    // byte.
    LocalPortTest()
    {
        ::setenv("VM003_PRN", (m_root.path() / "lp0").c_str(), 1);
        ::setenv("TMPDIR", (m_root.path() / "tmp").c_str(), 1);
        stdfs::create_directories(m_root.path() / "tmp");
        m_printFile = m_root.path() / "report.prn";
        fs::writeBytesAtomically(m_printFile, "\x1B\x45PAGE 1\x1B\x46\r\n\f\x0F\x80\xFF\r\n");
    }
    // Unset so later tests in the same process do not inherit this fixture's paths.
    ~LocalPortTest() override
    {
        ::unsetenv("VM003_PRN");
        ::unsetenv("TMPDIR");
    }

    // printLocalPort takes the path as UTF-16, so the UTF-8 path is converted.
    std::u16string printFile() const { return vm::automation::fromUtf8(m_printFile.string()); }

    vm::test::TempRoot m_root;
    stdfs::path m_printFile;
};

}  // namespace

TEST_F(LocalPortTest, CopiesTheFileWritesTheCommandFileAndStartsIt)
{
    struct Case {
        Edition edition;
        stdfs::path folder;
    };
    // Current and Intermediate share root/c/temp1; First uses root/temp.
    const Case cases[] = {
        { Edition::Current, m_root.path() / "c" / "temp1" },
        { Edition::Intermediate, m_root.path() / "c" / "temp1" },
        { Edition::First, m_root.path() / "temp" },
    };
    for (const auto& c : cases) {
        RecordingStarter starter;
        EXPECT_TRUE(printLocalPort(printFile(), c.edition, starter.starter()));
        EXPECT_EQ(starter.started, std::vector<stdfs::path> { c.folder / "dosprn.sh" });
        EXPECT_EQ(fs::readBytes(c.folder / "localdos.prn"), fs::readBytes(m_printFile));
        // Expected text for root /r: "cat '/r/c/temp1/localdos.prn' > '/r/lp0' \nexit\n". Both
        // paths are single-quoted, and a space comes before the first newline.
        EXPECT_EQ(fs::readBytes(c.folder / "dosprn.sh"),
            "cat '" + (c.folder / "localdos.prn").string() + "' > '" + (m_root.path() / "lp0").string() + "' \nexit\n");
    }
}

// A command file that passes the checks is kept byte for byte and started as it is, even though it
// sends the job somewhere else.
TEST_F(LocalPortTest, AnExistingCommandFileIsRunUnchanged)
{
    const auto folder = m_root.path() / "c" / "temp1";
    stdfs::create_directories(folder);
    fs::writeBytesAtomically(folder / "dosprn.sh", "lp -d Office '/elsewhere/localdos.prn'\n");
    RecordingStarter starter;
    EXPECT_TRUE(printLocalPort(printFile(), Edition::Current, starter.starter()));
    EXPECT_EQ(fs::readBytes(folder / "dosprn.sh"), "lp -d Office '/elsewhere/localdos.prn'\n");
    EXPECT_EQ(starter.started, std::vector<stdfs::path> { folder / "dosprn.sh" });
}

// A command file anyone could have planted (the first edition once ran $TMPDIR/dosprn.sh
// whoever wrote it) is replaced before it is started, never run.
TEST_F(LocalPortTest, ACommandFileOthersCouldHaveWrittenIsReplacedNotRun)
{
    const auto folder = m_root.path() / "c" / "temp1";
    stdfs::create_directories(folder);
    // The command printLocalPort generates, which must replace each planted file.
    const std::string expected
        = "cat '" + (folder / "localdos.prn").string() + "' > '" + (m_root.path() / "lp0").string() + "' \nexit\n";
    // Target of the symbolic link case; since it must still hold its text afterwards, the link has
    // to be replaced rather than written through.
    const auto elsewhere = m_root.path() / "planted.sh";
    fs::writeBytesAtomically(elsewhere, "rm -rf ~\n");
    struct Case {
        const char* what;
        std::function<void(const stdfs::path&)> plant;
    };
    // Mode 0666 gives write permission to others and 0775 to the group; either one, or a symbolic
    // link, must make printLocalPort write its own command file before starting it.
    const Case cases[] = {
        { "writable by others",
            [](const stdfs::path& file) {
                fs::writeBytesAtomically(file, "rm -rf ~\n");
                ::chmod(file.c_str(), 0666);
            } },
        { "writable by the group",
            [](const stdfs::path& file) {
                fs::writeBytesAtomically(file, "rm -rf ~\n");
                ::chmod(file.c_str(), 0775);
            } },
        { "a link to a file elsewhere", [&](const stdfs::path& file) { stdfs::create_symlink(elsewhere, file); } },
    };
    for (const auto& c : cases) {
        // Each case starts with no command file; create_symlink would fail if one were already
        // there.
        stdfs::remove(folder / "dosprn.sh");
        c.plant(folder / "dosprn.sh");
        RecordingStarter starter;
        EXPECT_TRUE(printLocalPort(printFile(), Edition::Current, starter.starter()));
        EXPECT_EQ(fs::readBytes(folder / "dosprn.sh"), expected) << c.what;
        EXPECT_FALSE(stdfs::is_symlink(folder / "dosprn.sh")) << c.what;
        EXPECT_EQ(fs::readBytes(elsewhere), "rm -rf ~\n") << c.what;
    }
}

// The first edition kept its work files in the shared temporary folder.
TEST_F(LocalPortTest, TheFirstEditionNeverUsesTheSharedTemporaryFolder)
{
    // A command file in the shared TMPDIR folder, which the first edition must ignore.
    fs::writeBytesAtomically(m_root.path() / "tmp" / "dosprn.sh", "rm -rf ~\n");
    RecordingStarter starter;
    EXPECT_TRUE(printLocalPort(printFile(), Edition::First, starter.starter()));
    ASSERT_EQ(starter.started.size(), 1u);
    // The first edition's work folder is root/temp, not TMPDIR.
    EXPECT_EQ(starter.started[0].parent_path(), m_root.path() / "temp");
    struct stat info { };
    ASSERT_EQ(::stat((m_root.path() / "temp").c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, so the folder must be readable, writable
    // and searchable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(LocalPortTest, AMissingPrintFileStartsNothingAndKeepsTheOldCopy)
{
    const auto folder = m_root.path() / "c" / "temp1";
    RecordingStarter starter;
    // The first call leaves a good copy in place. The second call, naming a missing file, must
    // throw FileNotFound before it overwrites that copy or starts anything.
    ASSERT_TRUE(printLocalPort(printFile(), Edition::Current, starter.starter()));
    try {
        printLocalPort(
            vm::automation::fromUtf8((m_root.path() / "other.prn").string()), Edition::Current, starter.starter());
        ADD_FAILURE() << "no error";
    } catch (const vm::automation::AutomationError& error) {
        EXPECT_EQ(error.number(), vm::automation::err::FileNotFound);
    }
    // The one start is the first call's.
    EXPECT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(fs::readBytes(folder / "localdos.prn"), fs::readBytes(m_printFile));
}

TEST_F(LocalPortTest, ThePrinterDeviceComesFromTheEnvironment)
{
    // With VM003_PRN set, its value is the device. Without it, the device is /dev/usb/lp0 when
    // that exists, otherwise /dev/lp0.
    EXPECT_EQ(vm::print::localPrinterDevice(), m_root.path() / "lp0");
    ::unsetenv("VM003_PRN");
    const auto device = vm::print::localPrinterDevice();
    EXPECT_EQ(device, stdfs::exists("/dev/usb/lp0") ? stdfs::path("/dev/usb/lp0") : stdfs::path("/dev/lp0"));
}

TEST_F(LocalPortTest, TheDetachedShellSendsTheCopyToTheDevice)
{
    // The device is a FIFO: opening it for reading waits for the command file's "cat".
    const auto device = m_root.path() / "lp0";
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
    // Without a starter argument, printLocalPort uses its own starter, which runs the command file
    // in a shell.
    ASSERT_TRUE(printLocalPort(printFile(), Edition::Current));
    // Opening the FIFO for reading blocks until a writer opens it, that is until the command
    // file's cat runs.
    const int fd = ::open(device.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string received;
    char buffer[4096];
    ssize_t n;
    // read returns 0 once cat closes the pipe, and -1 on error; either one ends the loop.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    EXPECT_EQ(received, fs::readBytes(m_printFile));
}
