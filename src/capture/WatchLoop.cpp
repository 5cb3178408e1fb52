#include "capture/WatchLoop.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "automation/Text.h"
#include "capture/CaptureFolder.h"
#include "capture/FolderWatch.h"
#include "capture/JobHandlers.h"
#include "platform/spool/Backend.h"

namespace vm::capture {

namespace stdfs = std::filesystem;

namespace {

// How long a file that no close told of must stay unchanged to count as written.
constexpr std::chrono::milliseconds Quiet { 1000 };

// Makes `folder` (and its parents) when missing, as mkdir -p does; nullopt when it is a
// folder then, else why not (" is not a folder", " does not exist and cannot be made: ...").
std::optional<std::string> madeFolder(const stdfs::path& folder)
{
    std::error_code error;
    if (stdfs::exists(folder, error))
        return stdfs::is_directory(folder, error) ? std::nullopt : std::optional<std::string>(" is not a folder");
    if (!stdfs::create_directories(folder, error) && error)
        return " does not exist and cannot be made: " + error.message();
    return std::nullopt;
}

// SIGINT and SIGTERM, read from a descriptor between files instead of cutting one short.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        // Before any thread starts, so that every thread leaves them to the descriptor.
        ::pthread_sigmask(SIG_BLOCK, &m_set, nullptr);
        m_fd = ::signalfd(-1, &m_set, SFD_NONBLOCK | SFD_CLOEXEC);
        // The lease that tells whether a file is open elsewhere signals a writer that comes
        // meanwhile; the lease is dropped at once, so the signal needs no answer.
        std::signal(SIGIO, SIG_IGN);
    }
    ~StopSignals()
    {
        ::close(m_fd);
        ::pthread_sigmask(SIG_UNBLOCK, &m_set, nullptr);
    }
    int descriptor() const { return m_fd; }
    // Reads the signal, so that it is not left pending when the mask is lifted.
    bool came()
    {
        signalfd_siginfo info {};
        m_came = m_came || ::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info);
        return m_came;
    }

private:
    sigset_t m_set {};
    int m_fd = -1;
    bool m_came = false;
};

}  // namespace

int watchFolder(const WatchRequest& request, std::ostream& err)
{
    const stdfs::path& folder = request.folder;
    if (const auto why = madeFolder(folder)) {
        err << "Error: the capture folder " << request.folder.string() << *why << '\n';
        return 2;
    }
    std::optional<platform::spool::PrinterInfo> queue;
    if (request.pdfFolder.empty()) {
        queue
            = platform::spool::findPrinter(platform::spool::backend().catalogue(), automation::fromUtf8(request.queue));
        if (!queue) {
            err << "Error: there is no printer named \"" << request.queue << "\"\n";
            return 1;
        }
    } else {
        if (const auto why = madeFolder(request.pdfFolder)) {
            err << "Error: --pdf " << request.pdfFolder.string() << *why << '\n';
            return 2;
        }
        // PDFs written into the capture folder would be taken as files to convert.
        std::error_code error;
        if (stdfs::equivalent(request.pdfFolder, folder, error)) {
            err << "Error: --pdf must name a folder other than the capture folder\n";
            return 2;
        }
    }

    StopSignals stop;
    try {
        CaptureFolder capture(folder);
        std::unique_ptr<JobHandler> handler;
        if (queue)
            handler = jobSender(*queue, request.raw, request.printer, request.paper, request.pages);
        else
            handler = pdfMaker(request.pdfFolder, request.printer, request.paper);
        FolderWatch watch(folder, Quiet, &CaptureFolder::isJobName);
        err << "Watching " << folder.string() << ": each file "
            << (queue ? (request.raw ? "printed as it is on " : "printed as on paper on ")
                           + automation::toUtf8(queue->deviceName)
                      : "to a PDF in " + request.pdfFolder.string())
            << ", then moved to done/ or failed/" << std::endl;
        capture.recover(*handler, err);
        while (!stop.came()) {
            const auto wait = watch.nextLook();
            pollfd waits[] = { { watch.descriptor(), POLLIN, 0 }, { stop.descriptor(), POLLIN, 0 } };
            if (::poll(waits, 2, wait ? static_cast<int>(wait->count()) : -1) < 0 && errno != EINTR)
                throw WatchError(std::string("cannot wait for files: ") + std::strerror(errno));
            if (waits[0].revents & POLLIN)
                watch.readEvents();
            for (const auto& name : watch.takeComplete(FolderWatch::Clock::now())) {
                if (stop.came())
                    break;
                capture.take(name, *handler, err);
            }
        }
    } catch (const std::exception& failure) {
        err << "Error: " << failure.what() << '\n';
        return 1;
    }
    err << "Stopped watching " << folder.string() << std::endl;
    return 0;
}

}  // namespace vm::capture
