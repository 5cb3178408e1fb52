#pragma once

#include <memory>

#include "automation/Object.h"

// The file-system object that the component's helpers call late-bound, by member
// name, so that a host may hand in an object of its own instead. Paths given in DOS
// form are mapped as mapPath does.
//
// Members: GetSpecialFolder(n) (2 = the temporary folder) and GetFolder(path) give a
// Folder; GetFile(path) gives a File (53 when missing); GetTempName; FolderExists(path);
// FileExists(path); OpenTextFile(path, [iomode 1 read, 2 write, 8 append], [create])
// gives a TextStream with Write, WriteLine, ReadAll and Close. A Folder has Path
// (its default value), Name and ShortPath; a File has Path (default), Name, ShortPath,
// Size and DateLastModified.
namespace vm::platform::fs {

std::shared_ptr<automation::Object> createFileSystemObject();

}  // namespace vm::platform::fs
