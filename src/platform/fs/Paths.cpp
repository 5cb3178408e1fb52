#include "platform/fs/Paths.h"

#include <cstdlib>
#include <vector>

#include "automation/Text.h"

namespace vm::platform::fs {

using automation::fromUtf8;
using automation::lowerCase;
using automation::toUtf8;

std::filesystem::path root()
{
    if (const char* explicitRoot = std::getenv("VM003_ROOT"); explicitRoot && *explicitRoot)
        return explicitRoot;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "vm003";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".local/share/vm003";
}

std::filesystem::path toPath(std::u16string_view text)
{
    return std::filesystem::path(toUtf8(text));
}

std::u16string fromPath(const std::filesystem::path& path)
{
    return fromUtf8(path.string());
}

namespace {

bool isLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

std::filesystem::path underRoot(char16_t drive, std::u16string_view rest)
{
    // ".." is resolved here, as DOS does, so that it never climbs out of the drive's
    // folder and works through folders that do not exist yet.
    std::vector<std::u16string> components;
    std::u16string component;
    auto flush = [&] {
        if (component == u"..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != u".") {
            components.push_back(lowerCase(component));
        }
        component.clear();
    };
    for (char16_t c : rest) {
        if (c == u'\\' || c == u'/')
            flush();
        else
            component += c;
    }
    flush();
    std::filesystem::path mapped = root() / toPath(std::u16string(1, automation::toLower(drive)));
    for (const auto& name : components)
        mapped /= toPath(name);
    return mapped;
}

}  // namespace

std::filesystem::path mapPath(std::u16string_view path)
{
    if (path.size() >= 2 && isLetter(path[0]) && path[1] == u':')
        return underRoot(path[0], path.substr(2));
    if (!path.empty() && path[0] == u'\\' && (path.size() < 2 || path[1] != u'\\'))
        return underRoot(u'c', path.substr(1));
    std::u16string posix(path);
    for (auto& c : posix) {
        if (c == u'\\')
            c = u'/';
    }
    return toPath(posix);
}

std::filesystem::path appFolder()
{
    return root() / "app";
}

std::filesystem::path tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    if (!tmp || !*tmp)
        return "/tmp";
    // "/var/tmp/" would give the folder an empty Name.
    std::string folder(tmp);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace vm::platform::fs
