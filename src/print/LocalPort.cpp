#include "print/LocalPort.h"

#include <cstdlib>

#include "platform/fs/Environment.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"

namespace vm::print {

namespace stdfs = std::filesystem;

namespace {

std::string shellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

LocalPortFiles localPortFiles(settings::Edition edition)
{
    if (edition == settings::Edition::First) {
        // The user's own temporary folder: a command file in the shared one could have
        // been planted by anyone.
        const stdfs::path folder = platform::fs::root() / "temp";
        return { folder / "localdos.prn", folder / "dosprn.sh" };
    }
    return { platform::fs::mapPath(u"C:\\temp1\\localdos.prn"), platform::fs::mapPath(u"C:\\temp1\\dosprn.sh") };
}

stdfs::path localPrinterDevice()
{
    if (const auto device = platform::fs::environment::printerDevice())
        return *device;
    std::error_code ignored;
    if (stdfs::exists("/dev/usb/lp0", ignored))
        return "/dev/usb/lp0";
    return "/dev/lp0";
}

std::string localPortCommands(const stdfs::path& copy, const stdfs::path& device)
{
    return "cat " + shellQuoted(copy.string()) + " > " + shellQuoted(device.string()) + " \nexit\n";
}

bool printLocalPort(std::u16string_view printFilePath, settings::Edition edition, const CommandStarter& start)
{
    const LocalPortFiles files = localPortFiles(edition);
    const std::string bytes = platform::fs::readBytes(platform::fs::mapPath(printFilePath));
    platform::fs::ensureFolder(files.copy.parent_path().parent_path());
    platform::fs::ensurePrivateFolder(files.copy.parent_path());
    platform::fs::writeBytesAtomically(files.copy, bytes);
    // A command file the user edited is run unchanged; one that someone else could have
    // written or changed is replaced, never run.
    if (!platform::fs::isOwnFile(files.commandFile))
        platform::fs::writeBytesAtomically(files.commandFile, localPortCommands(files.copy, localPrinterDevice()));
    return start(files.commandFile);
}

}  // namespace vm::print
