// vm003-escp-filter: a CUPS filter from application/vnd.epson.escp (the raw data a
// character-mode program sends its dot-matrix printer) to application/pdf, the page as
// that printer would print it, so any queue prints it right.
//
//   vm003-escp-filter job user title copies options [file]
//
// Reads the file, or standard input without one, and writes the PDF to standard output
// as it is made: the filter keeps no file of its own, so a job cancelled (SIGTERM) or
// failed leaves nothing behind. Messages go to standard error with CUPS's prefixes. Exit
// 0 when the PDF is written (or the page ranges asked for no page: then nothing is
// printed), 1 when the job cannot be converted.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "cups/FilterOptions.h"
#include "cups/PpdMargins.h"
#include "escp/PaperPdf.h"
#include "platform/fs/Environment.h"

namespace {

// Standard output, held back until it is clear that the job prints: a PDF whose page
// ranges want no page is never started, so nothing at all goes to the printer.
class HeldOutput {
public:
    void write(std::string_view bytes)
    {
        if (m_flowing) {
            send(bytes);
            return;
        }
        m_held.append(bytes);
        if (m_held.size() >= HoldBytes)
            release();
    }
    void release()
    {
        m_flowing = true;
        send(m_held);
        m_held.clear();
    }

private:
    // The PDF's header and fonts are far smaller; a page that is printed passes it soon.
    static constexpr size_t HoldBytes = 1 << 20;

    static void send(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
            if (put <= 0)
                throw std::runtime_error("the PDF could not be written to the next filter");
            bytes.remove_prefix(static_cast<size_t>(put));
        }
    }

    std::string m_held;
    bool m_flowing = false;
};

}  // namespace

int main(int argc, char** argv)
{
    using namespace vm;
    if (argc < 6 || argc > 7) {
        std::cerr << "ERROR: Usage: " << argv[0] << " job user title copies options [file]\n";
        return 1;
    }
    cups::FilterSettings settings = cups::filterSettings(argv[5]);
    // A laser printer cannot print the sheet's outer millimetres: the form is kept inside
    // what the queue's printer can print.
    if (const auto margins = cups::ppdMargins(platform::fs::environment::printerDescription(), argv[5])) {
        settings.paper.fit = escp::Fit::Printable;
        settings.paper.margins = *margins;
    }
    if (settings.refusal) {
        std::cerr << "ERROR: " << *settings.refusal << '\n';
        return 1;
    }
    for (const auto& warning : settings.warnings)
        std::cerr << "WARNING: " << warning << "; its default is used\n";

    const escp::PrinterData input
        = argc == 7 ? escp::PrinterData { argv[6] } : escp::PrinterData { "standard input", STDIN_FILENO };
    HeldOutput output;
    try {
        const int pages = escp::streamPaperPdf(
            input, [&](std::string_view bytes) { output.write(bytes); }, settings.printer, settings.paper);
        if (pages == 0) {
            std::cerr << "WARNING: the page ranges asked for no page of this job; nothing is printed\n";
            return 0;
        }
        output.release();
        std::cerr << "INFO: " << pages << (pages == 1 ? " page" : " pages") << " rendered\n";
    } catch (const automation::AutomationError& error) {
        std::cerr << "ERROR: " << automation::toUtf8(error.description()) << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
