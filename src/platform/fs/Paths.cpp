#include "platform/fs/Paths.h"

#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "automation/Text.h"
#include "platform/fs/Environment.h"
#include "platform/fs/Files.h"

namespace vm::platform::fs {

using automation::fromUtf8;
using automation::lowerCase;
using automation::toUtf8;

namespace {

// The user's home folder: HOME, else the one the user database names (a service or a
// cron job may start without HOME); nothing when neither names a folder.
std::optional<std::filesystem::path> homeFolder()
{
    if (const auto home = environment::home())
        return std::filesystem::path(*home);
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir
        || !*found->pw_dir)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_directory(found->pw_dir, error))
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

// Without a home, a folder only this user controls: never one under the shared temporary
// folder that anyone could have made first.
std::filesystem::path privateFolder()
{
    if (const auto runtime = environment::runtimeFolder(); runtime && runtime->front() == '/') {
        struct stat info { };
        if (::lstat(runtime->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
            && (info.st_mode & 077) == 0)
            return std::filesystem::path(*runtime) / "vm003";
    }
    const std::filesystem::path own = tempFolder() / ("vm003-" + std::to_string(::getuid()));
    ensurePrivateFolder(own);
    return own;
}

}  // namespace

std::filesystem::path root()
{
    if (const auto explicitRoot = environment::root())
        return *explicitRoot;
    if (const auto data = environment::dataHome())
        return std::filesystem::path(*data) / "vm003";
    if (const auto home = homeFolder())
        return *home / ".local/share/vm003";
    return privateFolder();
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
    const auto tmp = environment::temporaryFolder();
    if (!tmp)
        return "/tmp";
    // "/var/tmp/" would give the folder an empty Name.
    std::string folder(*tmp);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace vm::platform::fs
