#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <regex>

#include "FsTestSupport.h"
#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::platform::fs {
namespace {

namespace stdfs = std::filesystem;
namespace err = automation::err;
using automation::InvokeKind;
using automation::Object;
using automation::Variant;
using automation::VarType;

void writeFile(const stdfs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::u16string text(const stdfs::path& path)
{
    return fromPath(path);
}

class FileSystemObjectTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        stdfs::create_directories(folder() / "c/temp1");
        stdfs::create_directories(folder() / "tmp");
        m_tmpdir.emplace("TMPDIR", (folder() / "tmp").string());
        m_fso = createFileSystemObject();
    }

    void TearDown() override
    {
        m_tmpdir.reset();
        TempFolderTest::TearDown();
    }

    Object& fso() { return *m_fso; }
    std::shared_ptr<Object> objectFrom(const Variant& value)
    {
        EXPECT_EQ(value.type(), VarType::Object);
        return value.object();
    }

private:
    std::optional<ScopedEnv> m_tmpdir;
    std::shared_ptr<Object> m_fso;
};

TEST_F(FileSystemObjectTest, SpecialFoldersAndTheirDefaultValue)
{
    struct Case {
        int32_t which;
        stdfs::path path;
        const char16_t* name;
    };
    const Case cases[] = {
        { 2, folder() / "tmp", u"tmp" },
        { 0, folder() / "c/windows", u"windows" },
        { 1, folder() / "c/windows/system32", u"system32" },
    };
    for (const auto& c : cases) {
        const auto special = objectFrom(fso().call(u"GetSpecialFolder", { c.which }));
        EXPECT_EQ(special->className(), u"Folder");
        EXPECT_EQ(special->defaultValue(), Variant(text(c.path))) << c.which;
        std::vector<Variant> none;
        EXPECT_EQ(special->invoke(u"", InvokeKind::PropertyGet, none), Variant(text(c.path))) << c.which;
        EXPECT_EQ(special->get(u"Path"), Variant(text(c.path))) << c.which;
        EXPECT_EQ(special->get(u"Name"), Variant(c.name)) << c.which;
    }
    const auto temp = objectFrom(fso().call(u"GetSpecialFolder", { int32_t { 2 } }));
    EXPECT_EQ(temp->get(u"ShortPath"), Variant(text(stdfs::canonical(folder() / "tmp"))));
    EXPECT_EQ(automation::CStr(fso().call(u"GetSpecialFolder", { int32_t { 2 } })), text(folder() / "tmp"));
    EXPECT_EQ(errorOf([&] { fso().call(u"GetSpecialFolder", { int32_t { 3 } }); }), err::InvalidProcedureCall);
}

TEST_F(FileSystemObjectTest, TemporaryFolderNameIgnoresATrailingSeparator)
{
    const ScopedEnv tmpdir("TMPDIR", (folder() / "tmp").string() + "/");
    const auto temp = objectFrom(fso().call(u"GetSpecialFolder", { int32_t { 2 } }));
    EXPECT_EQ(temp->get(u"Name"), Variant(u"tmp"));
    EXPECT_EQ(temp->defaultValue(), Variant(text(folder() / "tmp")));
}

TEST_F(FileSystemObjectTest, GetFolderMapsDosPaths)
{
    const auto temp1 = objectFrom(fso().call(u"GetFolder", { Variant(u"C:\\TEMP1") }));
    EXPECT_EQ(temp1->defaultValue(), Variant(text(folder() / "c/temp1")));
    EXPECT_EQ(temp1->get(u"Name"), Variant(u"temp1"));
    EXPECT_EQ(errorOf([&] { fso().call(u"GetFolder", { Variant(u"C:\\NoSuchFolder") }); }), err::PathNotFound);
    writeFile(folder() / "c/temp1/x.ini", "x");
    EXPECT_EQ(errorOf([&] { fso().call(u"GetFolder", { Variant(u"C:\\Temp1\\X.ini") }); }), err::PathNotFound);
}

TEST_F(FileSystemObjectTest, GetFileGivesPathNameSizeAndShortPath)
{
    const auto path = folder() / "c/temp1/report.prn";
    writeFile(path, "12345\r\n");
    const char16_t* spellings[] = { u"C:\\Temp1\\Report.PRN", u"c:\\temp1\\report.prn", u"\\TEMP1\\REPORT.prn" };
    for (const char16_t* spelling : spellings) {
        const auto file = objectFrom(fso().call(u"GetFile", { Variant(spelling) }));
        EXPECT_EQ(file->className(), u"File");
        EXPECT_EQ(file->defaultValue(), Variant(text(path)));
        EXPECT_EQ(file->get(u"Path"), Variant(text(path)));
        EXPECT_EQ(file->get(u"Name"), Variant(u"report.prn"));
        EXPECT_EQ(file->get(u"ShortPath"), Variant(text(stdfs::canonical(path))));
        EXPECT_EQ(file->get(u"Size"), Variant(7.0));
    }
    const auto posix = objectFrom(fso().call(u"GetFile", { Variant(text(path)) }));
    EXPECT_EQ(posix->get(u"Path"), Variant(text(path)));
}

TEST_F(FileSystemObjectTest, GetFileOfAMissingFileRaises53)
{
    const char16_t* paths[] = { u"C:\\Temp1\\Missing.txt", u"C:\\NoFolder\\Missing.txt", u"C:\\Temp1" };
    for (const char16_t* path : paths)
        EXPECT_EQ(errorOf([&] { fso().call(u"GetFile", { Variant(path) }); }), err::FileNotFound) << toPath(path);
}

TEST_F(FileSystemObjectTest, FileThatDisappearsRaises53)
{
    const auto path = folder() / "c/temp1/gone.txt";
    writeFile(path, "x");
    const auto file = objectFrom(fso().call(u"GetFile", { Variant(u"C:\\Temp1\\Gone.txt") }));
    stdfs::remove(path);
    const char16_t* members[] = { u"Size", u"DateLastModified", u"ShortPath" };
    for (const char16_t* member : members)
        EXPECT_EQ(errorOf([&] { file->get(member); }), err::FileNotFound) << toPath(member);
}

TEST_F(FileSystemObjectTest, DateLastModifiedIsTheLocalTimeOfTheFile)
{
    const auto path = folder() / "c/temp1/dated.txt";
    writeFile(path, "x");
    std::tm local {};
    local.tm_year = 2021 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 14;
    local.tm_hour = 9;
    local.tm_min = 26;
    local.tm_sec = 53;
    local.tm_isdst = -1;
    const auto system = std::chrono::system_clock::from_time_t(std::mktime(&local));
    stdfs::last_write_time(path, std::chrono::file_clock::from_sys(system));

    const auto first = objectFrom(fso().call(u"GetFile", { Variant(u"C:\\Temp1\\Dated.txt") }));
    const auto second = objectFrom(fso().call(u"GetFile", { Variant(text(path)) }));
    const Variant date = first->get(u"DateLastModified");
    ASSERT_EQ(date.type(), VarType::Date);
    EXPECT_EQ(date, Variant(automation::makeDate(2021, 3, 14, 9, 26, 53)));
    EXPECT_EQ(date, second->get(u"DateLastModified"));
    EXPECT_EQ(date, first->get(u"DateLastModified"));
}

TEST_F(FileSystemObjectTest, ExistenceChecksMapDosPaths)
{
    writeFile(folder() / "c/temp1/x.ini", "x");
    struct Case {
        const char16_t* path;
        bool folderExists, fileExists;
    };
    const Case cases[] = {
        { u"C:\\Temp1", true, false },
        { u"c:\\TEMP1\\", true, false },
        { u"C:\\Temp1\\X.INI", false, true },
        { u"\\temp1\\x.ini", false, true },
        { u"C:\\Temp1\\Y.ini", false, false },
        { u"C:\\Temp2", false, false },
        { u"", false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fso().call(u"FolderExists", { Variant(c.path) }), Variant(c.folderExists)) << toPath(c.path);
        EXPECT_EQ(fso().call(u"FileExists", { Variant(c.path) }), Variant(c.fileExists)) << toPath(c.path);
    }
    const auto posixFile = text(folder() / "c/temp1/x.ini");
    EXPECT_EQ(fso().call(u"FileExists", { Variant(posixFile) }), Variant(true));
    EXPECT_EQ(fso().call(u"FolderExists", { Variant(text(folder())) }), Variant(true));
}

TEST_F(FileSystemObjectTest, GetTempNameHasThePlatformsForm)
{
    const Variant name = fso().call(u"GetTempName");
    ASSERT_EQ(name.type(), VarType::String);
    const std::string utf8 = automation::toUtf8(name.string());
    EXPECT_TRUE(std::regex_match(utf8, std::regex("rad[0-9A-F]{5}\\.tmp"))) << utf8;
    EXPECT_EQ(fso().get(u"GetTempName").type(), VarType::String);
}

TEST_F(FileSystemObjectTest, MembersAreFoundWithoutRegardToCase)
{
    writeFile(folder() / "c/temp1/x.ini", "x");
    const char16_t* names[] = { u"FileExists", u"fileexists", u"FILEEXISTS" };
    for (const char16_t* name : names)
        EXPECT_EQ(fso().call(name, { Variant(u"C:\\Temp1\\X.ini") }), Variant(true)) << toPath(name);
    const auto file = objectFrom(fso().call(u"getfile", { Variant(u"C:\\Temp1\\X.ini") }));
    EXPECT_EQ(file->get(u"nAME"), Variant(u"x.ini"));
}

TEST_F(FileSystemObjectTest, UnknownMembersAndWrongArgumentCounts)
{
    writeFile(folder() / "c/temp1/x.ini", "x");
    const auto folderObject = objectFrom(fso().call(u"GetFolder", { Variant(u"C:\\Temp1") }));
    const auto file = objectFrom(fso().call(u"GetFile", { Variant(u"C:\\Temp1\\X.ini") }));
    const auto stream = objectFrom(fso().call(u"OpenTextFile", { Variant(u"C:\\Temp1\\X.ini") }));
    const Variant path(u"C:\\Temp1\\X.ini");
    struct Case {
        const char* what;
        std::function<void()> call;
        int expected;
    };
    const Case cases[] = {
        { "unknown method", [&] { fso().call(u"DeleteEverything", { path }); }, err::UnknownMember },
        { "unknown property", [&] { fso().get(u"Drives"); }, err::UnknownMember },
        { "no default member", [&] { fso().defaultValue(); }, err::UnknownMember },
        { "folder unknown", [&] { folderObject->get(u"Size"); }, err::UnknownMember },
        { "file unknown", [&] { file->get(u"Attributes"); }, err::UnknownMember },
        { "stream unknown", [&] { stream->call(u"ReadLine"); }, err::UnknownMember },
        { "too many arguments",
            [&] {
                fso().call(u"FileExists", { path, path });
            },
            err::WrongArgumentCount },
        { "too few arguments", [&] { fso().call(u"FileExists"); }, err::WrongArgumentCount },
        { "arguments to GetTempName", [&] { fso().call(u"GetTempName", { path }); }, err::WrongArgumentCount },
        { "five arguments to OpenTextFile",
            [&] {
                fso().call(u"OpenTextFile", { path, int32_t { 1 }, false, int32_t { 0 }, int32_t { 0 } });
            },
            err::WrongArgumentCount },
        { "assign a method", [&] { fso().put(u"FileExists", path); }, err::WrongArgumentCount },
        { "assign a read-only property", [&] { file->put(u"Name", Variant(u"y.ini")); }, err::WrongArgumentCount },
        { "argument to a property", [&] { file->call(u"Size", { path }); }, err::WrongArgumentCount },
        { "required argument left out", [&] { fso().call(u"GetFile", { Variant::missing() }); },
            err::ArgumentNotOptional },
        { "number that is not one", [&] { fso().call(u"GetSpecialFolder", { Variant(u"two") }); }, err::TypeMismatch },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), c.expected) << c.what;
}

TEST_F(FileSystemObjectTest, TextStreamModesWriteThroughTheCodePage)
{
    if (const char* configured = std::getenv("VM003_CODEPAGE"); configured && *configured)
        GTEST_SKIP() << "the expected bytes are Windows-1252";
    struct Write {
        const char16_t* member;
        std::optional<std::u16string> text;
    };
    struct Case {
        const char* what;
        std::optional<std::string> existing;
        int32_t mode;
        bool create;
        std::vector<Write> writes;
        std::string expected;
    };
    const std::vector<Write> sample = { { u"Write", u"a€" }, { u"WriteLine", u"b中" }, { u"WriteLine", std::nullopt } };
    const Case cases[] = {
        { "write replaces", "old contents", 2, false, sample,
            "a\x80"
            "b?\r\n\r\n" },
        { "write creates", std::nullopt, 2, true, sample,
            "a\x80"
            "b?\r\n\r\n" },
        { "append keeps", "old", 8, false, sample,
            "olda\x80"
            "b?\r\n\r\n" },
        { "append creates", std::nullopt, 8, true, sample,
            "a\x80"
            "b?\r\n\r\n" },
        { "write with nothing written empties", "old", 2, false, {}, "" },
        { "append twice", "x", 8, false, { { u"Write", u"1" }, { u"Write", u"2" } }, "x12" },
    };
    const auto path = folder() / "c/temp1/out.txt";
    for (const auto& c : cases) {
        stdfs::remove(path);
        if (c.existing)
            writeFile(path, *c.existing);
        const auto stream
            = objectFrom(fso().call(u"OpenTextFile", { Variant(u"C:\\Temp1\\Out.TXT"), c.mode, c.create }));
        EXPECT_EQ(stream->className(), u"TextStream");
        for (const auto& w : c.writes) {
            std::vector<Variant> args;
            if (w.text)
                args.emplace_back(*w.text);
            stream->call(w.member, args);
        }
        stream->call(u"Close");
        EXPECT_EQ(readBytes(path), c.expected) << c.what;
    }
}

TEST_F(FileSystemObjectTest, TextStreamReadsThroughTheCodePage)
{
    if (const char* configured = std::getenv("VM003_CODEPAGE"); configured && *configured)
        GTEST_SKIP() << "the bytes are Windows-1252";
    const auto path = folder() / "c/temp1/in.txt";
    writeFile(path, "x\x80y\r\n\x81");
    const auto stream = objectFrom(fso().call(u"OpenTextFile", { Variant(u"C:\\Temp1\\In.txt"), int32_t { 1 } }));
    EXPECT_EQ(stream->call(u"ReadAll"), Variant(u"x€y\r\n\u0081"));
    const auto byDefault = objectFrom(fso().call(u"OpenTextFile", { Variant(text(path)) }));
    EXPECT_EQ(byDefault->call(u"ReadAll"), Variant(u"x€y\r\n\u0081"));
    EXPECT_EQ(readBytes(path), "x\x80y\r\n\x81");
}

TEST_F(FileSystemObjectTest, OpenTextFileErrors)
{
    writeFile(folder() / "c/temp1/x.ini", "keep");
    struct Case {
        const char* what;
        const char16_t* path;
        int32_t mode;
        bool create;
        int expected;
    };
    const Case cases[] = {
        { "read missing", u"C:\\Temp1\\Missing.txt", 1, false, err::FileNotFound },
        { "write missing without create", u"C:\\Temp1\\Missing.txt", 2, false, err::FileNotFound },
        { "append missing without create", u"C:\\Temp1\\Missing.txt", 8, false, err::FileNotFound },
        { "create in a missing folder", u"C:\\NoFolder\\New.txt", 2, true, err::PathNotFound },
        { "mode 3", u"C:\\Temp1\\X.ini", 3, false, err::InvalidProcedureCall },
        { "mode 0", u"C:\\Temp1\\X.ini", 0, false, err::InvalidProcedureCall },
        { "mode 3 on a missing file", u"C:\\Temp1\\Missing.txt", 3, true, err::InvalidProcedureCall },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] {
            fso().call(u"OpenTextFile", { Variant(c.path), c.mode, c.create });
        }),
            c.expected)
            << c.what;
    }
    EXPECT_FALSE(stdfs::exists(folder() / "c/temp1/missing.txt"));
    EXPECT_FALSE(stdfs::exists(folder() / "c/nofolder"));
    EXPECT_EQ(readBytes(folder() / "c/temp1/x.ini"), "keep");
}

TEST_F(FileSystemObjectTest, ReadingCreatesAnEmptyFileWhenAsked)
{
    const auto stream
        = objectFrom(fso().call(u"OpenTextFile", { Variant(u"C:\\Temp1\\New.txt"), int32_t { 1 }, true }));
    EXPECT_TRUE(stdfs::is_regular_file(folder() / "c/temp1/new.txt"));
    EXPECT_EQ(stream->call(u"ReadAll"), Variant(u""));
}

TEST_F(FileSystemObjectTest, StreamsRefuseTheWrongDirectionAndUseAfterClose)
{
    writeFile(folder() / "c/temp1/x.ini", "keep");
    const Variant path(u"C:\\Temp1\\X.ini");
    const auto reader = objectFrom(fso().call(u"OpenTextFile", { path, int32_t { 1 } }));
    const auto appender = objectFrom(fso().call(u"OpenTextFile", { path, int32_t { 8 } }));
    const auto closedReader = objectFrom(fso().call(u"OpenTextFile", { path, int32_t { 1 } }));
    closedReader->call(u"Close");
    const auto closedAppender = objectFrom(fso().call(u"OpenTextFile", { path, int32_t { 8 } }));
    closedAppender->call(u"Close");
    constexpr int badFileMode = 54;
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "write to a reader", [&] { reader->call(u"Write", { Variant(u"x") }); } },
        { "line to a reader", [&] { reader->call(u"WriteLine", { Variant(u"x") }); } },
        { "read an appender", [&] { appender->call(u"ReadAll"); } },
        { "read after close", [&] { closedReader->call(u"ReadAll"); } },
        { "write after close", [&] { closedAppender->call(u"Write", { Variant(u"x") }); } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.call), badFileMode) << c.what;
    EXPECT_EQ(readBytes(folder() / "c/temp1/x.ini"), "keep");
}

}  // namespace
}  // namespace vm::platform::fs
