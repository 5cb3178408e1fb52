#include "settings/RecentFiles.h"

#include <algorithm>

#include "automation/Text.h"

namespace vm::settings {

namespace {

std::u16string keyName(size_t position)
{
    return u"File" + automation::ascii(std::to_string(position + 1));
}

}  // namespace

std::vector<std::u16string> readRecentFiles(platform::store::SettingsStore& store)
{
    std::vector<std::u16string> files;
    for (size_t i = 0; i < MaxRecentFiles; ++i) {
        auto path = store.read(RecentFilesSection, keyName(i), u"");
        if (!path.empty())
            files.push_back(std::move(path));
    }
    return files;
}

void rememberRecentFile(platform::store::SettingsStore& store, std::u16string_view path)
{
    if (path.empty())
        return;
    auto files = readRecentFiles(store);
    std::erase(files, path);
    files.insert(files.begin(), std::u16string(path));
    files.resize(MaxRecentFiles);
    for (size_t i = 0; i < MaxRecentFiles; ++i)
        store.write(RecentFilesSection, keyName(i), files[i]);
}

}  // namespace vm::settings
