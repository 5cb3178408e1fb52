/*
 * Checks how mapPath turns DOS and POSIX path text into host paths under a root read from the
 * environment, and how root, appFolder, tempFolder and the UTF-16/UTF-8 conversions follow the
 * environment. Each test declares its ScopedEnv values before any call that reads them. Drive
 * paths land under root/<drive letter> with every component lowercased. UNC, absolute POSIX and
 * relative paths keep their case and only have backslashes turned into slashes.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "FsTestSupport.h"
#include "platform/fs/Paths.h"

namespace vm::platform::fs {
namespace {

namespace stdfs = std::filesystem;

TEST(Paths, MapsDosAndPosixPaths)
{
    // Every expected drive path below starts with /r, the value given here for VM003_ROOT.
    const ScopedEnv root("VM003_ROOT", "/r");
    struct Case {
        const char16_t* input;
        const char* mapped;
    };
    // A drive letter with nothing after it (C:Temp1) is read as rooted, and '.' and doubled
    // separators drop out. A leading backslash alone means drive C, and a leading double backslash
    // keeps //server/share with its case.
    const Case cases[] = {
        { u"C:\\Temp1\\X.ini", "/r/c/temp1/x.ini" },
        { u"c:\\temp1\\x.ini", "/r/c/temp1/x.ini" },
        { u"C:\\TEMP1\\LocalDos.PRN", "/r/c/temp1/localdos.prn" },
        { u"d:\\Data\\Report.TXT", "/r/d/data/report.txt" },
        { u"Z:\\a", "/r/z/a" },
        { u"C:", "/r/c" },
        { u"C:\\", "/r/c" },
        { u"C:\\Temp1\\", "/r/c/temp1" },
        { u"C:\\Temp1\\\\X.ini", "/r/c/temp1/x.ini" },
        { u"C:\\.\\Temp1\\.\\X.ini", "/r/c/temp1/x.ini" },
        { u"C:/Temp1/X.ini", "/r/c/temp1/x.ini" },
        { u"C:\\Temp1/Sub\\X.ini", "/r/c/temp1/sub/x.ini" },
        { u"C:Temp1\\X.ini", "/r/c/temp1/x.ini" },
        { u"C:\\Ärger\\ÜBER.TXT", "/r/c/ärger/über.txt" },
        { u"\\temp1\\x", "/r/c/temp1/x" },
        { u"\\Temp1\\X.INI", "/r/c/temp1/x.ini" },
        { u"\\", "/r/c" },
        { u"\\\\server\\share\\X.txt", "//server/share/X.txt" },
        { u"/home/User/Report.PRN", "/home/User/Report.PRN" },
        { u"/home/User\\Sub\\A.txt", "/home/User/Sub/A.txt" },
        { u"Relative\\Name.TXT", "Relative/Name.TXT" },
        { u"Name.TXT", "Name.TXT" },
        { u"", "" },
    };
    // Streaming toPath of the input names the failing case in the message.
    for (const auto& c : cases)
        EXPECT_EQ(mapPath(c.input).string(), c.mapped) << toPath(c.input);
}

TEST(Paths, ParentFolderStepsBackWithoutLeavingTheDrive)
{
    const ScopedEnv root("VM003_ROOT", "/r");
    struct Case {
        const char16_t* input;
        const char* mapped;
    };
    // '..' climbs one folder but stops at the drive folder, so C:\..\..\etc\passwd stays under
    // /r/c and never reaches /etc.
    const Case cases[] = {
        { u"C:\\Temp1\\..\\X.ini", "/r/c/x.ini" },
        { u"C:\\Temp1\\Sub\\..\\..\\X.ini", "/r/c/x.ini" },
        { u"C:\\..\\..\\etc\\passwd", "/r/c/etc/passwd" },
        { u"\\..\\X.ini", "/r/c/x.ini" },
        { u"C:\\Temp1\\..", "/r/c" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapPath(c.input).string(), c.mapped) << toPath(c.input);
}

TEST(Paths, RootComesFromTheEnvironment)
{
    struct Case {
        std::optional<std::string> vm003Root, xdgDataHome, home;
        const char* expected;
    };
    // The precedence the cases expect: a non-empty VM003_ROOT is used as is; else a non-empty
    // XDG_DATA_HOME gets /vm003 appended; else HOME gets /.local/share/vm003. An empty value
    // counts as unset.
    const Case cases[] = {
        { "/explicit", "/xdg", "/home/u", "/explicit" },
        { std::nullopt, "/xdg", "/home/u", "/xdg/vm003" },
        { "", "/xdg", "/home/u", "/xdg/vm003" },
        { std::nullopt, std::nullopt, "/home/u", "/home/u/.local/share/vm003" },
        { std::nullopt, "", "/home/u", "/home/u/.local/share/vm003" },
    };
    // The three ScopedEnv objects are made anew for each case, so a case never sees the previous
    // case's values.
    for (const auto& c : cases) {
        const ScopedEnv root("VM003_ROOT", c.vm003Root);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(fs::root().string(), c.expected);
        // appFolder and mapped drive paths must follow the same root in every case.
        EXPECT_EQ(appFolder(), stdfs::path(c.expected) / "app");
        EXPECT_EQ(mapPath(u"C:\\X").string(), std::string(c.expected) + "/c/x");
    }
}

// Without HOME the data folder was /tmp/.local/share/vm003, which anyone could have made.
TEST(Paths, WithoutHomeTheRootIsTheUsersHomeFromTheUserDatabase)
{
    // The expected home folder comes from the user database entry for the current user id, not
    // from HOME.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const ScopedEnv root("VM003_ROOT", std::nullopt);
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", std::nullopt);
    // When the database's home is not a directory, the test is skipped rather than failed.
    if (!stdfs::is_directory(user->pw_dir))
        GTEST_SKIP() << "the user database names no home folder";
    EXPECT_EQ(fs::root(), stdfs::path(user->pw_dir) / ".local/share/vm003");
}

TEST(Paths, TemporaryFolderComesFromTmpdir)
{
    struct Case {
        std::optional<std::string> tmpdir;
        const char* expected;
    };
    // A trailing slash in TMPDIR is dropped, and an empty or unset TMPDIR falls back to /tmp.
    const Case cases[] = {
        { "/var/tmp/me", "/var/tmp/me" },
        { "/var/tmp/me/", "/var/tmp/me" },
        { "", "/tmp" },
        { std::nullopt, "/tmp" },
    };
    for (const auto& c : cases) {
        const ScopedEnv tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(tempFolder().string(), c.expected) << c.tmpdir.value_or("(unset)");
    }
}

TEST(Paths, PathTextRoundTripsThroughUtf8)
{
    // ASCII, accented letters with a three-byte character, CJK text and the empty string must all
    // survive toPath followed by fromPath.
    const char16_t* texts[] = { u"/tmp/plain.txt", u"/tmp/Größe €.prn", u"/tmp/日本.txt", u"" };
    for (const char16_t* text : texts)
        EXPECT_EQ(fromPath(toPath(text)), text);
    // The narrow path string must hold the UTF-8 bytes of the text, checked byte by byte for one
    // three-byte character.
    EXPECT_EQ(toPath(u"/tmp/€").string(), "/tmp/\xE2\x82\xAC");
}

}  // namespace
}  // namespace vm::platform::fs
