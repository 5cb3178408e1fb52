/*
 * Unit tests for the file helpers. They check that system error codes become automation error
 * numbers, and that reads, appends and atomic writes keep bytes exactly. They also check that
 * AtomicFile fills a separate staging file and replaces the target only on commit, and that the
 * folder, path, time and name helpers agree with the system. Each TEST_F runs in a fresh temporary
 * folder from TempFolderTest, and the local helpers write fixtures and list folder contents so a
 * test can prove nothing stray was left behind. Tests that depend on permission refusals skip when
 * run as root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include "FsTestSupport.h"
#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/Files.h"

namespace vm::platform::fs {
namespace {

namespace stdfs = std::filesystem;
namespace err = automation::err;

void writeFile(const stdfs::path& path, const std::string& bytes)
{
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the caller reads them back. Binary mode keeps "\r\n" and NUL bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

stdfs::perms permsOf(const stdfs::path& path)
{
    // Masking drops anything outside the mode bits, so the result compares equal to a value passed
    // to stdfs::permissions.
    return stdfs::status(path).permissions() & stdfs::perms::mask;
}

// The sorted names in `folder`: what a finished or failed write left behind.
std::vector<std::string> namesIn(const stdfs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting lets tests compare against a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

bool runningAsRoot()
{
    // An effective user id of 0 bypasses mode checks, so writes that should be refused would
    // succeed.
    return ::geteuid() == 0;
}

using FilesTest = TempFolderTest;

// For ENOENT the path decides the number: a missing file in an existing folder is FileNotFound, a
// missing parent folder is PathNotFound, and a bare relative name with no folder part counts as
// FileNotFound.
TEST_F(FilesTest, ErrorNumbersForSystemErrors)
{
    stdfs::create_directory(folder() / "sub");
    struct Case {
        int errnoValue;
        stdfs::path path;
        int expected;
    };
    const Case cases[] = {
        { ENOENT, folder() / "sub/missing.txt", err::FileNotFound },
        { ENOENT, folder() / "nofolder/missing.txt", err::PathNotFound },
        { ENOENT, "missing.txt", err::FileNotFound },
        { ENOTDIR, folder() / "nofolder/x/y.txt", err::PathNotFound },
        { EACCES, folder() / "sub/x", err::PermissionDenied },
        { EPERM, folder() / "sub/x", err::PermissionDenied },
        { EROFS, folder() / "sub/x", err::PermissionDenied },
        { ENOSPC, folder() / "sub/x", err::DiskFull },
        { EDQUOT, folder() / "sub/x", err::DiskFull },
        { EIO, folder() / "sub/x", err::DeviceIoError },
        { ENAMETOOLONG, folder() / "sub/x", err::BadFileNameOrNumber },
        { EISDIR, folder() / "sub", err::PathFileAccessError },
        { EBUSY, folder() / "sub/x", err::PathFileAccessError },
    };
    for (const auto& c : cases) {
        // Each errno is wrapped in the generic category, so the mapping is checked by errno value.
        const std::error_code code(c.errnoValue, std::generic_category());
        EXPECT_EQ(errorNumberFor(code, c.path), c.expected) << code.message() << " on " << c.path;
        // raiseFor must throw an error carrying the same number that errorNumberFor returns for
        // that code and path.
        EXPECT_EQ(errorOf([&] { raiseFor(code, c.path); }), c.expected) << code.message();
    }
}

TEST_F(FilesTest, ReadsBytesExactly)
{
    // 70000 bytes is more than 64 KiB, so a read that stops after one 65536-byte chunk would fail.
    // Because 7 and 256 share no factor, every byte value appears, including NUL; for example i =
    // 37 gives 259, which becomes 3.
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    writeFile(folder() / "data.bin", bytes);
    writeFile(folder() / "empty.bin", "");
    EXPECT_EQ(readBytes(folder() / "data.bin"), bytes);
    EXPECT_EQ(readBytes(folder() / "empty.bin"), "");
}

// Each case makes one failing call, and the test then checks its error number. Reading
// "file.txt/x" treats a regular file as a folder, which must report PathNotFound.
TEST_F(FilesTest, AccessErrorsCarryThePlatformNumbers)
{
    stdfs::create_directory(folder() / "sub");
    writeFile(folder() / "file.txt", "x");
    struct Case {
        const char* what;
        std::function<void()> call;
        int expected;
    };
    const Case cases[] = {
        { "read missing", [&] { readBytes(folder() / "missing.txt"); }, err::FileNotFound },
        { "read in missing folder", [&] { readBytes(folder() / "nofolder/x.txt"); }, err::PathNotFound },
        { "read a folder", [&] { readBytes(folder() / "sub"); }, err::PathFileAccessError },
        { "read under a file", [&] { readBytes(folder() / "file.txt/x"); }, err::PathNotFound },
        { "append missing", [&] { appendBytes(folder() / "missing.txt", "x"); }, err::FileNotFound },
        { "append in missing folder", [&] { appendBytes(folder() / "nofolder/x.txt", "x"); }, err::PathNotFound },
        { "append to a folder", [&] { appendBytes(folder() / "sub", "x"); }, err::PathFileAccessError },
        { "write into missing folder", [&] { writeBytesAtomically(folder() / "nofolder/x.txt", "x"); },
            err::PathNotFound },
        { "write over a folder", [&] { writeBytesAtomically(folder() / "sub", "x"); }, err::PathFileAccessError },
        { "ensure a folder as file", [&] { ensureFile(folder() / "sub"); }, err::PathFileAccessError },
        { "ensure in missing folder", [&] { ensureFile(folder() / "nofolder/x.txt"); }, err::PathNotFound },
        { "folder over a file", [&] { ensureFolder(folder() / "file.txt"); }, err::PathFileAccessError },
        { "folder under a file", [&] { ensureFolder(folder() / "file.txt/sub"); }, err::PathNotFound },
        { "short path of missing", [&] { shortPath(folder() / "missing.txt"); }, err::FileNotFound },
        { "time of missing", [&] { lastModified(folder() / "missing.txt"); }, err::FileNotFound },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.expected) << c.what;
    // None of the failed calls may create a missing file or folder, or leave a staging file, and
    // "file.txt" must keep its contents.
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "file.txt", "sub" }));
    EXPECT_TRUE(stdfs::is_empty(folder() / "sub"));
    EXPECT_EQ(readBytes(folder() / "file.txt"), "x");
}

// The cases cover a plain replacement, binary bytes with an embedded NUL, growth to 100000 bytes,
// and shrinking to empty.
TEST_F(FilesTest, AtomicWriteReplacesContentsAndKeepsPermissions)
{
    struct Case {
        stdfs::perms before;
        std::string oldBytes, newBytes;
    };
    const Case cases[] = {
        { stdfs::perms::owner_read | stdfs::perms::owner_write, "old contents", "new" },
        { stdfs::perms::owner_all | stdfs::perms::group_read, "", std::string("a\0\x80\xFF", 4) },
        { stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::others_read, "short",
            std::string(100000, 'z') },
        { stdfs::perms::owner_read | stdfs::perms::owner_write, "gone", "" },
    };
    const auto path = folder() / "report.prn";
    for (const auto& c : cases) {
        writeFile(path, c.oldBytes);
        // Every `before` value includes owner_write, so the next pass's writeFile can reopen the
        // same file.
        stdfs::permissions(path, c.before);
        writeBytesAtomically(path, c.newBytes);
        EXPECT_EQ(readBytes(path), c.newBytes);
        EXPECT_EQ(permsOf(path), c.before);
        // Only the target may remain, so the staging file must be gone after each write.
        EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "report.prn" }));
    }
}

TEST_F(FilesTest, AtomicWriteCreatesAMissingFile)
{
    const auto path = folder() / "new.txt";
    writeBytesAtomically(path, "fresh");
    EXPECT_EQ(readBytes(path), "fresh");
    // Only the owner bits are checked, because the other bits depend on the process umask.
    EXPECT_NE(permsOf(path) & stdfs::perms::owner_read, stdfs::perms::none);
    EXPECT_NE(permsOf(path) & stdfs::perms::owner_write, stdfs::perms::none);
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "new.txt" }));
}

// The expected modes are 0666 less the umask: 022 gives 0644, 077 gives 0600 and 002 gives 0664.
// The staging file must already have the final mode before commit.
TEST_F(FilesTest, ANewFileAndItsStagingFileTakeTheUmask)
{
    using P = stdfs::perms;
    const struct {
        mode_t mask;
        stdfs::perms expected;
    } cases[] = {
        { 022, P::owner_read | P::owner_write | P::group_read | P::others_read },
        { 077, P::owner_read | P::owner_write },
        { 002, P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read },
    };
    for (const auto& c : cases) {
        // umask is process-wide, so the old mask is put back after each case.
        const mode_t before = ::umask(c.mask);
        const auto path = folder() / ("mask" + std::to_string(c.mask) + ".pdf");
        {
            AtomicFile file(path);
            file.write("%PDF-");
            // The mode is checked before commit, so the staging file itself must be created with
            // the umask applied.
            EXPECT_EQ(permsOf(file.stagingPath()), c.expected) << "staging, umask " << std::oct << c.mask;
            file.commit();
        }
        ::umask(before);
        EXPECT_EQ(permsOf(path), c.expected) << "umask " << std::oct << c.mask;
    }
}

// A write over a folder must fail without touching the folder's contents. A write into a missing
// folder must not create that folder.
TEST_F(FilesTest, AtomicWriteFailureLeavesNothingBehind)
{
    stdfs::create_directory(folder() / "sub");
    writeFile(folder() / "sub/inner.txt", "keep");
    EXPECT_EQ(errorOf([&] { writeBytesAtomically(folder() / "sub", "x"); }), err::PathFileAccessError);
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "sub" }));
    EXPECT_EQ(readBytes(folder() / "sub/inner.txt"), "keep");
    EXPECT_EQ(errorOf([&] { writeBytesAtomically(folder() / "nofolder/x.txt", "x"); }), err::PathNotFound);
    EXPECT_FALSE(stdfs::exists(folder() / "nofolder"));
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "sub" }));
}

// The block ends without commit, so the destructor must discard the staged bytes and leave the
// earlier contents and no extra file.
TEST_F(FilesTest, AnAbandonedAtomicFileLeavesTheEarlierFile)
{
    const auto path = folder() / "report.html";
    writeFile(path, "earlier");
    {
        AtomicFile file(path);
        file.write("half of a new rep");
    }
    EXPECT_EQ(readBytes(path), "earlier");
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "report.html" }));
}

// stagingPath names a real file, and commit moves into place whatever that file holds, even bytes
// written through another handle.
TEST_F(FilesTest, AnAtomicFileWrittenByNameIsWhatCommitPutsInPlace)
{
    const auto path = folder() / "book.xlsx";
    writeFile(path, "earlier");
    AtomicFile file(path);
    writeFile(file.stagingPath(), "written by another writer");
    // Until commit, the target keeps its earlier bytes.
    EXPECT_EQ(readBytes(path), "earlier");
    file.commit();
    EXPECT_EQ(readBytes(path), "written by another writer");
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "book.xlsx" }));
}

TEST_F(FilesTest, FileErrorsNameTheFile)
{
    const auto missing = folder() / "nofolder" / "x.txt";
    // The constructor itself throws when the parent folder is missing, before any write.
    try {
        AtomicFile file(missing);
        ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), err::PathNotFound);
        EXPECT_EQ(error.description(), u"Path not found");
        // The thrown error carries the number, a fixed description, and the path converted from
        // UTF-8.
        EXPECT_EQ(error.fileName(), automation::fromUtf8(missing.string()));
    }
    // An empty name would stage a file in the working folder.
    EXPECT_EQ(errorOf([] { AtomicFile file(""); }), err::BadFileNameOrNumber);
}

// The folder stays writable here, so only the file's own read-only mode causes the refusal, and
// the old bytes must survive.
TEST_F(FilesTest, AtomicWriteRefusesAReadOnlyFile)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission checks do not apply to root";
    const auto path = folder() / "locked.txt";
    writeFile(path, "old");
    stdfs::permissions(path, stdfs::perms::owner_read);
    EXPECT_EQ(errorOf([&] { writeBytesAtomically(path, "new"); }), err::PermissionDenied);
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string> { "locked.txt" }));
}

TEST_F(FilesTest, WritesIntoAReadOnlyFolderAreDenied)
{
    if (runningAsRoot())
        GTEST_SKIP() << "permission checks do not apply to root";
    const auto locked = folder() / "locked";
    stdfs::create_directory(locked);
    writeFile(locked / "old.txt", "old");
    // The exec bit stays set so old.txt can still be opened and read, while new entries in the
    // folder are refused.
    stdfs::permissions(locked, stdfs::perms::owner_read | stdfs::perms::owner_exec);
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "atomic write of a new file", [&] { writeBytesAtomically(locked / "new.txt", "x"); } },
        { "atomic write over a file", [&] { writeBytesAtomically(locked / "old.txt", "new"); } },
        { "ensure a new file", [&] { ensureFile(locked / "new.txt"); } },
        { "new sub-folder", [&] { ensureFolder(locked / "sub"); } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), err::PermissionDenied) << c.what;
    EXPECT_EQ(namesIn(locked), (std::vector<std::string> { "old.txt" }));
    EXPECT_EQ(readBytes(locked / "old.txt"), "old");
}

// An empty append is a no-op. Appending never creates a missing file.
TEST_F(FilesTest, AppendsToAnExistingFile)
{
    const auto path = folder() / "log.txt";
    writeFile(path, "one");
    appendBytes(path, "");
    // The length 6 keeps the trailing NUL, so the expected result is 9 bytes.
    appendBytes(path, std::string("\r\ntwo\0", 6));
    EXPECT_EQ(readBytes(path), std::string("one\r\ntwo\0", 9));
    EXPECT_EQ(errorOf([&] { appendBytes(folder() / "other.txt", "x"); }), err::FileNotFound);
    EXPECT_FALSE(stdfs::exists(folder() / "other.txt"));
}

TEST_F(FilesTest, EnsureFileCreatesEmptyAndKeepsContents)
{
    const auto created = folder() / "created.txt";
    ensureFile(created);
    EXPECT_TRUE(stdfs::is_regular_file(created));
    EXPECT_EQ(readBytes(created), "");
    const auto existing = folder() / "existing.txt";
    writeFile(existing, "contents");
    ensureFile(existing);
    EXPECT_EQ(readBytes(existing), "contents");
}

// ensureFile adds only owner_write and keeps every other bit. With no bits set at all, the result
// is owner_write alone.
TEST_F(FilesTest, EnsureFileMakesAReadOnlyFileWritableByItsOwner)
{
    struct Case {
        stdfs::perms before, after;
    };
    using P = stdfs::perms;
    const Case cases[] = {
        { P::owner_read, P::owner_read | P::owner_write },
        { P::owner_read | P::group_read | P::others_read,
            P::owner_read | P::owner_write | P::group_read | P::others_read },
        { P::owner_read | P::owner_write, P::owner_read | P::owner_write },
        { P::none, P::owner_write },
    };
    const auto path = folder() / "file.txt";
    for (const auto& c : cases) {
        writeFile(path, "keep");
        stdfs::permissions(path, c.before);
        ensureFile(path);
        EXPECT_EQ(permsOf(path), c.after) << static_cast<int>(c.before);
        // Read and write access are restored so readBytes can check the contents even after the
        // P::none case.
        stdfs::permissions(path, P::owner_read | P::owner_write);
        EXPECT_EQ(readBytes(path), "keep");
    }
}

// ensureFolder creates missing parents and can be called again on an existing folder. folderExists
// is false for a regular file.
TEST_F(FilesTest, FoldersAreCreatedWithTheirParents)
{
    const auto deep = folder() / "a/b/c";
    EXPECT_FALSE(folderExists(deep));
    ensureFolder(deep);
    EXPECT_TRUE(folderExists(deep));
    ensureFolder(deep);
    EXPECT_TRUE(folderExists(deep));
    writeFile(folder() / "file.txt", "x");
    EXPECT_FALSE(folderExists(folder() / "file.txt"));
    EXPECT_FALSE(folderExists(folder() / "missing"));
}

// shortPath must resolve ".", ".." and symlinks to the same canonical path, and its result is
// absolute even for the test folder itself.
TEST_F(FilesTest, ShortPathIsTheCanonicalPath)
{
    stdfs::create_directories(folder() / "Long Folder Name");
    writeFile(folder() / "Long Folder Name/Report File.prn", "x");
    stdfs::create_symlink(folder() / "Long Folder Name", folder() / "link");
    const auto canonical = stdfs::canonical(folder() / "Long Folder Name/Report File.prn");
    const stdfs::path inputs[] = {
        folder() / "Long Folder Name/Report File.prn",
        folder() / "Long Folder Name/./../Long Folder Name/Report File.prn",
        folder() / "link/Report File.prn",
    };
    for (const auto& input : inputs)
        EXPECT_EQ(shortPath(input), canonical) << input;
    EXPECT_TRUE(shortPath(folder()).is_absolute());
}

TEST_F(FilesTest, LastModifiedIsTheFilesTime)
{
    const auto path = folder() / "dated.txt";
    writeFile(path, "x");
    // Whole seconds, which every file system stores exactly.
    const auto when
        = std::chrono::floor<std::chrono::seconds>(stdfs::file_time_type::clock::now() - std::chrono::hours(50));
    stdfs::last_write_time(path, when);
    EXPECT_EQ(lastModified(path), when);
    // Two calls on an unchanged file must return the same time.
    EXPECT_EQ(lastModified(path), lastModified(path));
}

// A plain TEST, so no temporary folder is made. Each name must be "rad", five uppercase hex
// digits, then ".tmp".
TEST(Files, TempNamesHaveThePlatformsForm)
{
    const std::regex form("rad[0-9A-F]{5}\\.tmp");
    const std::string first = automation::toUtf8(tempName());
    const std::string second = automation::toUtf8(tempName());
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_TRUE(std::regex_match(second, form)) << second;
}

TEST(Files, ComputerAndUserNamesComeFromTheSystem)
{
    char host[256] = {};
    // Passing one byte less than the buffer size keeps a final NUL, since a name that is cut short
    // may not be terminated.
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(automation::toUtf8(computerName()), host);
    // The user name is compared with the password entry of the effective user, not the login name.
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(automation::toUtf8(userName()), entry->pw_name);
}

}  // namespace
}  // namespace vm::platform::fs
