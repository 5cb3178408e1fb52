#include "print/DetachedShell.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vm::print {

namespace {

constexpr const char* Shell = "/bin/sh";

// Only async-signal-safe calls between fork and exec: the caller may have threads.
[[noreturn]] void runShell(const char* file, int errorPipe)
{
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    char* const argv[] = { const_cast<char*>(Shell), const_cast<char*>(file), nullptr };
    ::execv(Shell, argv);
    const int error = errno;
    [[maybe_unused]] const ssize_t ignored = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

bool startDetachedShell(const std::filesystem::path& commandFile)
{
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const std::string file = commandFile.string();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return false;
    }
    if (child == 0) {
        // The grandchild runs the shell; the child ends at once, so init adopts it.
        ::close(pipeFds[0]);
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            runShell(file.c_str(), pipeFds[1]);
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t ignored = ::write(pipeFds[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    // The pipe closes without data once exec succeeded (close-on-exec).
    int error = 0;
    ssize_t n;
    while ((n = ::read(pipeFds[0], &error, sizeof error)) < 0 && errno == EINTR) { }
    ::close(pipeFds[0]);
    return n == 0;
}

}  // namespace vm::print
