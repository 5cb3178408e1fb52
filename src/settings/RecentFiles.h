#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"

// The print files the report window loaded lately, kept in section "RecentFiles" of the
// viewer's settings as File1 (the latest) to File8; an unused key holds "".
namespace vm::settings {

inline constexpr std::u16string_view RecentFilesSection = u"RecentFiles";
inline constexpr size_t MaxRecentFiles = 8;

/// The stored files, most recent first, without empty entries.
std::vector<std::u16string> readRecentFiles(platform::store::SettingsStore& store);
/// Puts `path` at the head of the list: an entry naming the same path moves up, and the
/// list keeps the MaxRecentFiles most recent. An empty path changes nothing.
void rememberRecentFile(platform::store::SettingsStore& store, std::u16string_view path);

}  // namespace vm::settings
