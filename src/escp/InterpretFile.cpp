/*
 * Streams printer data from a path or an already open descriptor through one Interpreter in 1 MiB
 * reads. Each piece is fed in order, and finish runs at the end so a form still open is ended.
 * Before the first piece is fed, an optional head callback can refuse the data.
 */
#include "escp/InterpretFile.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "escp/DataKind.h"
#include "platform/fs/Files.h"

namespace vm::escp {

namespace {

constexpr size_t ChunkBytes = 1 << 20;

}  // namespace

void interpretData(const PrinterData& data, const InterpreterOptions& options, const Interpreter::PageSink& sink,
    const std::function<void(double)>& progress, const std::function<void(std::string_view)>& head)
{
    const bool opened = data.descriptor < 0;
    const int fd = opened ? platform::fs::openForReading(data.path) : data.descriptor;
    // Closes the descriptor on every exit, raises included, but only when it was opened here; a
    // caller's descriptor gets -1 and stays open.
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer { opened ? fd : -1 };
    std::error_code unknown;
    const auto size = opened
        ? static_cast<double>(std::max<std::uintmax_t>(1, std::filesystem::file_size(data.path, unknown)))
        : 0.0;
    Interpreter interpreter(options, sink);
    std::string chunk(ChunkBytes, '\0');
    double read = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        // A read cut short by a signal is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            platform::fs::raiseAbout(automation::err::DeviceIoError, data.path);
        // read is still 0 only until the first successful read, so head sees the start once; on
        // empty data it gets an empty view.
        if (head && read == 0)
            head(std::string_view(chunk.data(), std::min(static_cast<size_t>(got), SniffBytes)));
        if (got == 0)
            break;
        interpreter.feed(std::string_view(chunk.data(), static_cast<size_t>(got)));
        read += static_cast<double>(got);
        // A descriptor leaves size at 0, so progress is never called for it.
        if (progress && size > 0)
            progress(std::min(1.0, read / size));
    }
    interpreter.finish();
}

void interpretFile(const std::filesystem::path& path, const InterpreterOptions& options,
    const Interpreter::PageSink& sink, const std::function<void(double)>& progress)
{
    interpretData({ path }, options, sink, progress);
}

}  // namespace vm::escp
