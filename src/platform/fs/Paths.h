#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where the component's files live on this machine. Every place the component writes
// is under one root (VM003_ROOT, else $XDG_DATA_HOME/vm003, else ~/.local/share/vm003;
// without a home folder, $XDG_RUNTIME_DIR/vm003, else $TMPDIR/vm003-UID made 0700).
namespace vm::platform::fs {

/// The root of the component's fixed places. Raises 75 when, without a home, the private
/// folder under the temporary folder is not this user's alone.
std::filesystem::path root();

/// Maps a path as a host or the component names it onto this file system. A DOS path
/// ("C:\Temp1\x.ini", "\temp1\x.ini") lands under <root>/<drive letter>/ with every
/// component lower-cased, so names that differ only in case are the same file ("."
/// is dropped and ".." steps back, never above the drive's folder); other
/// paths have "\" read as "/" and are otherwise used as they are.
std::filesystem::path mapPath(std::u16string_view path);

/// The component's own folder (<root>/app), where it keeps its work files.
std::filesystem::path appFolder();

/// The system's temporary folder: $TMPDIR, else /tmp.
std::filesystem::path tempFolder();

/// UTF-16 path text to a file-system path (UTF-8) and back.
std::filesystem::path toPath(std::u16string_view text);
std::u16string fromPath(const std::filesystem::path& path);

}  // namespace vm::platform::fs
