#include "escp/InterpretFile.h"

#include <algorithm>
#include <string>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "platform/fs/Files.h"

namespace vm::escp {

namespace {

constexpr size_t ChunkBytes = 1 << 20;

}  // namespace

void interpretFile(const std::filesystem::path& path, const InterpreterOptions& options,
    const Interpreter::PageSink& sink, const std::function<void(double)>& progress)
{
    const int fd = platform::fs::openForReading(path);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    std::error_code unknown;
    const auto size = static_cast<double>(std::max<std::uintmax_t>(1, std::filesystem::file_size(path, unknown)));
    Interpreter interpreter(options, sink);
    std::string chunk(ChunkBytes, '\0');
    double read = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got < 0)
            platform::fs::raiseAbout(automation::err::DeviceIoError, path);
        if (got == 0)
            break;
        interpreter.feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
        read += static_cast<double>(got);
        if (progress)
            progress(std::min(1.0, read / size));
    }
    interpreter.finish();
}

}  // namespace vm::escp
