#include "platform/fs/FileSystemObject.h"

#include <chrono>
#include <ctime>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Dispatch.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::platform::fs {

using namespace automation;
namespace stdfs = std::filesystem;

namespace {

// File times as the platform's local Date values.
Date toLocalDate(stdfs::file_time_type time)
{
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(system);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm local {};
    localtime_r(&t, &local);
    return makeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

class Folder : public Object {
public:
    explicit Folder(stdfs::path path)
        : m_path(std::move(path))
    { }
    std::u16string className() const override { return u"Folder"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        static const MemberTable<Folder> table = [] {
            MemberTable<Folder> t;
            t.add({ u"", MemberKind::PropertyGet, {}, ParamType::String,
                [](Folder& f, CallArgs&) { return Variant(fromPath(f.m_path)); } });
            t.add({ u"Path", MemberKind::PropertyGet, {}, ParamType::String,
                [](Folder& f, CallArgs&) { return Variant(fromPath(f.m_path)); } });
            t.add({ u"Name", MemberKind::PropertyGet, {}, ParamType::String,
                [](Folder& f, CallArgs&) { return Variant(fromPath(f.m_path.filename())); } });
            t.add({ u"ShortPath", MemberKind::PropertyGet, {}, ParamType::String,
                [](Folder& f, CallArgs&) { return Variant(fromPath(shortPath(f.m_path))); } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    stdfs::path m_path;
};

class File : public Object {
public:
    explicit File(stdfs::path path)
        : m_path(std::move(path))
    { }
    std::u16string className() const override { return u"File"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        static const MemberTable<File> table = [] {
            MemberTable<File> t;
            t.add({ u"", MemberKind::PropertyGet, {}, ParamType::String,
                [](File& f, CallArgs&) { return Variant(fromPath(f.m_path)); } });
            t.add({ u"Path", MemberKind::PropertyGet, {}, ParamType::String,
                [](File& f, CallArgs&) { return Variant(fromPath(f.m_path)); } });
            t.add({ u"Name", MemberKind::PropertyGet, {}, ParamType::String,
                [](File& f, CallArgs&) { return Variant(fromPath(f.m_path.filename())); } });
            t.add({ u"ShortPath", MemberKind::PropertyGet, {}, ParamType::String,
                [](File& f, CallArgs&) { return Variant(fromPath(shortPath(f.m_path))); } });
            t.add({ u"Size", MemberKind::PropertyGet, {}, ParamType::Double, [](File& f, CallArgs&) {
                       std::error_code error;
                       const auto size = stdfs::file_size(f.m_path, error);
                       if (error)
                           raiseAbout(err::FileNotFound, f.m_path);
                       return Variant(static_cast<double>(size));
                   } });
            t.add({ u"DateLastModified", MemberKind::PropertyGet, {}, ParamType::Date,
                [](File& f, CallArgs&) { return Variant(toLocalDate(lastModified(f.m_path))); } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    stdfs::path m_path;
};

enum class IoMode { Reading = 1, Writing = 2, Appending = 8 };

class TextStream : public Object {
public:
    TextStream(stdfs::path path, IoMode mode)
        : m_path(std::move(path))
        , m_mode(mode)
    { }
    std::u16string className() const override { return u"TextStream"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        static const MemberTable<TextStream> table = [] {
            MemberTable<TextStream> t;
            t.add({ u"Write", MemberKind::Method, { byVal(u"Text", ParamType::String) }, std::nullopt,
                [](TextStream& s, CallArgs& a) {
                    s.write(a.string(0));
                    return Variant();
                } });
            t.add({ u"WriteLine", MemberKind::Method, { optional(byVal(u"Text", ParamType::String)) }, std::nullopt,
                [](TextStream& s, CallArgs& a) {
                    s.write(a.string(0) + u"\r\n");
                    return Variant();
                } });
            t.add({ u"ReadAll", MemberKind::Method, {}, ParamType::String,
                [](TextStream& s, CallArgs&) { return Variant(s.readAll()); } });
            t.add({ u"Close", MemberKind::Method, {}, std::nullopt, [](TextStream& s, CallArgs&) {
                       s.m_closed = true;
                       return Variant();
                   } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    // Each write goes straight to the file, so nothing is lost when a host never closes
    // the stream.
    void write(const std::u16string& text)
    {
        if (m_closed || m_mode == IoMode::Reading)
            raise(54);  // Bad file mode
        appendBytes(m_path, systemCodePage().encode(text));
    }

    std::u16string readAll()
    {
        if (m_closed || m_mode != IoMode::Reading)
            raise(54);
        return systemCodePage().decode(readBytes(m_path));
    }

    stdfs::path m_path;
    IoMode m_mode;
    bool m_closed = false;
};

class FileSystemObject : public Object {
public:
    std::u16string className() const override { return u"FileSystemObject"; }

    Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) override
    {
        static const MemberTable<FileSystemObject> table = [] {
            MemberTable<FileSystemObject> t;
            t.add({ u"GetSpecialFolder", MemberKind::Method, { byVal(u"SpecialFolder", ParamType::Long) },
                ParamType::Object, [](FileSystemObject&, CallArgs& a) {
                    switch (a.whole(0)) {
                    case 0: return Variant(std::shared_ptr<Object>(std::make_shared<Folder>(root() / "c/windows")));
                    case 1:
                        return Variant(
                            std::shared_ptr<Object>(std::make_shared<Folder>(root() / "c/windows/system32")));
                    case 2: return Variant(std::shared_ptr<Object>(std::make_shared<Folder>(tempFolder())));
                    default: raise(err::InvalidProcedureCall);
                    }
                } });
            t.add({ u"GetFolder", MemberKind::Method, { byVal(u"FolderPath", ParamType::String) }, ParamType::Object,
                [](FileSystemObject&, CallArgs& a) {
                    const auto path = mapPath(a.string(0));
                    if (!folderExists(path))
                        raiseAbout(err::PathNotFound, path);
                    return Variant(std::shared_ptr<Object>(std::make_shared<Folder>(path)));
                } });
            t.add({ u"GetFile", MemberKind::Method, { byVal(u"FilePath", ParamType::String) }, ParamType::Object,
                [](FileSystemObject&, CallArgs& a) {
                    const auto path = mapPath(a.string(0));
                    std::error_code error;
                    if (!stdfs::is_regular_file(path, error))
                        raiseAbout(err::FileNotFound, path);
                    return Variant(std::shared_ptr<Object>(std::make_shared<File>(path)));
                } });
            t.add({ u"GetTempName", MemberKind::Method, {}, ParamType::String,
                [](FileSystemObject&, CallArgs&) { return Variant(tempName()); } });
            t.add(
                { u"FolderExists", MemberKind::Method, { byVal(u"FolderSpec", ParamType::String) }, ParamType::Boolean,
                    [](FileSystemObject&, CallArgs& a) { return Variant(folderExists(mapPath(a.string(0)))); } });
            t.add({ u"FileExists", MemberKind::Method, { byVal(u"FileSpec", ParamType::String) }, ParamType::Boolean,
                [](FileSystemObject&, CallArgs& a) {
                    std::error_code error;
                    return Variant(stdfs::is_regular_file(mapPath(a.string(0)), error));
                } });
            t.add({ u"OpenTextFile", MemberKind::Method,
                { byVal(u"FileName", ParamType::String), optional(byVal(u"IOMode", ParamType::Long), int32_t { 1 }),
                    optional(byVal(u"Create", ParamType::Boolean)), optional(byVal(u"Format", ParamType::Long)) },
                ParamType::Object, [](FileSystemObject&, CallArgs& a) { return Variant(openTextFile(a)); } });
            return t;
        }();
        return table.invoke(*this, member, kind, args);
    }

private:
    static std::shared_ptr<Object> openTextFile(const CallArgs& a)
    {
        const auto path = mapPath(a.string(0));
        const int32_t mode = a.whole(1);
        if (mode != 1 && mode != 2 && mode != 8)
            raise(err::InvalidProcedureCall);
        std::error_code error;
        if (!stdfs::exists(path, error)) {
            if (!a[2].boolean())
                raiseAbout(err::FileNotFound, path);
            ensureFile(path);
        }
        if (mode == 2)
            writeBytesAtomically(path, {});
        return std::make_shared<TextStream>(path, static_cast<IoMode>(mode));
    }
};

}  // namespace

std::shared_ptr<Object> createFileSystemObject()
{
    return std::make_shared<FileSystemObject>();
}

}  // namespace vm::platform::fs
