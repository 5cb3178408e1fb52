// vm003-escp-filter: a CUPS filter from application/vnd.epson.escp (the raw data a
// character-mode program sends its dot-matrix printer) to application/pdf, the page as
// that printer would print it, so any queue prints it right.
//
//   vm003-escp-filter job user title copies options [file]
//
// Reads the file, or standard input without one; writes the PDF to standard output;
// messages go to standard error with CUPS's prefixes. Exit 0 when the PDF is written,
// 1 when the job cannot be converted.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cups/FilterOptions.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Files.h"

namespace {

bool copyStream(int from, int to)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0)
            return false;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer + written, static_cast<size_t>(got - written));
            if (put <= 0)
                return false;
            written += put;
        }
    }
}

// A private folder for the job's files, removed with them at the end.
struct WorkFolder {
    std::filesystem::path path;
    WorkFolder()
    {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/vm003-escp-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace vm;
    if (argc < 6 || argc > 7) {
        std::cerr << "Usage: " << argv[0] << " job user title copies options [file]\n";
        return 1;
    }
    const WorkFolder work;
    if (work.path.empty()) {
        std::cerr << "ERROR: no temporary folder for the job\n";
        return 1;
    }
    std::filesystem::path input = argc == 7 ? std::filesystem::path(argv[6]) : std::filesystem::path();
    if (input.empty()) {
        input = work.path / "job.prn";
        const int fd = ::open(input.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 || !copyStream(STDIN_FILENO, fd)) {
            std::cerr << "ERROR: the job's data could not be read\n";
            return 1;
        }
        ::close(fd);
    }
    std::string problem;
    const cups::FilterSettings settings = cups::filterSettings(argv[5], problem);
    if (!problem.empty())
        std::cerr << "WARNING: " << problem << "; its default is used\n";

    const std::filesystem::path pdf = work.path / "job.pdf";
    try {
        const int pages = escp::writePaperPdf(input, pdf, settings.printer, settings.paper);
        std::cerr << "INFO: " << pages << (pages == 1 ? " page" : " pages") << " rendered\n";
    } catch (const automation::AutomationError& error) {
        std::cerr << "ERROR: " << automation::toUtf8(error.description()) << '\n';
        return 1;
    }
    const int fd = platform::fs::openForReading(pdf);
    const bool sent = copyStream(fd, STDOUT_FILENO);
    ::close(fd);
    if (!sent) {
        std::cerr << "ERROR: the PDF could not be written to the next filter\n";
        return 1;
    }
    return 0;
}
