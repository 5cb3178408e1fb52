#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "print/DetachedShell.h"
#include "settings/Edition.h"

namespace vm::print {

/// Starts a command file without waiting for it; false when it could not be started.
using CommandStarter = std::function<bool(const std::filesystem::path& commandFile)>;

/// The two work files of local port printing: the copy of the print file and the
/// command file that sends it to the device. The current and intermediate editions
/// keep them in "C:\temp1" (<root>/c/temp1/localdos.prn and dosprn.sh); the first
/// edition in the user's own temporary folder, <root>/temp.
struct LocalPortFiles {
    std::filesystem::path copy;
    std::filesystem::path commandFile;
};
LocalPortFiles localPortFiles(settings::Edition edition);

/// The local printer device: VM003_PRN, else /dev/usb/lp0 when it exists, else /dev/lp0.
std::filesystem::path localPrinterDevice();

/// The command file's text: "cat" of `copy` to `device` (paths quoted for the shell,
/// one trailing blank), then "exit"; each line ended by LF.
std::string localPortCommands(const std::filesystem::path& copy, const std::filesystem::path& device);

/// Prints the whole print file at `printFilePath` (a DOS or POSIX path) on the local
/// printer device without the spooler and without adding any control code: copies it
/// over the work copy (atomically, so a command still reading the previous copy keeps
/// it whole), writes the command file for localPrinterDevice() only when there is no
/// command file of the user's own (an existing one the user owns and others cannot
/// change, edited or not, is run unchanged; any other is replaced), and starts the command
/// file with `start`, returning at once. The work folder is created when missing and
/// must be the user's own (see platform::fs::ensurePrivateFolder).
/// Whether the device took the bytes is not known. File failures raise AutomationError
/// (53 for a missing print file, ...) before anything is started, so an old copy is
/// never printed in place of the file asked for. Returns what `start` returned.
bool printLocalPort(
    std::u16string_view printFilePath, settings::Edition edition, const CommandStarter& start = startDetachedShell);

}  // namespace vm::print
