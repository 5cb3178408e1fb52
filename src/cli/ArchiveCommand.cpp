#include "cli/ArchiveCommand.h"

#include <CLI/CLI.hpp>
#include <ctime>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "printserver/Delivery.h"
#include "printserver/JobArchive.h"
#include "printserver/JobRendering.h"
#include "printserver/PrintServer.h"

namespace vm::cli {

namespace {

// YYYY-MM-DD as the local midnight that starts it, in seconds since 1970.
std::optional<int64_t> dayStart(const std::string& text)
{
    struct tm day { };
    if (text.size() != 10 || !::strptime(text.c_str(), "%Y-%m-%d", &day))
        return std::nullopt;
    day.tm_isdst = -1;
    const time_t start = std::mktime(&day);
    return start == -1 ? std::nullopt : std::optional<int64_t>(start);
}

std::string shownTime(int64_t seconds)
{
    const time_t when = static_cast<time_t>(seconds);
    struct tm local { };
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

int search(printserver::JobArchive& archive, const ArchiveCommandOptions& options, std::ostream& out, std::ostream& err)
{
    printserver::ArchiveQuery query;
    query.text = options.text;
    query.printer = options.printer;
    query.limit = 1000;
    if (!options.from.empty()) {
        const auto from = dayStart(options.from);
        if (!from) {
            err << "Error: --from must be a date such as 2026-12-31\n";
            return 2;
        }
        query.from = *from;
    }
    if (!options.until.empty()) {
        const auto until = dayStart(options.until);
        if (!until) {
            err << "Error: --until must be a date such as 2026-12-31\n";
            return 2;
        }
        query.until = *until + 24 * 60 * 60;
    }
    const auto jobs = archive.search(query);
    for (const auto& job : jobs)
        out << job.id << '\t' << shownTime(job.received) << '\t' << job.printer << "\tjob " << job.job << '\t'
            << job.title << '\t' << job.pdf.string() << '\n';
    return jobs.empty() ? 1 : 0;
}

int reprint(
    printserver::JobArchive& archive, const ArchiveCommandOptions& options, std::ostream& out, std::ostream& err)
{
    const auto job = archive.find(options.id);
    if (!job) {
        err << "Error: the archive " << archive.folder().string() << " holds no job " << options.id << '\n';
        return 1;
    }
    const std::string queue = options.printer.empty() ? printserver::defaultCupsQueue() : options.printer;
    if (queue.empty()) {
        err << "Error: there is no default printer; name one with --printer\n";
        return 1;
    }
    std::string pdf;
    {
        std::ifstream in(job->pdf, std::ios::binary);
        if (!in) {
            err << "Error: the job's PDF " << job->pdf.string() << " is gone\n";
            return 1;
        }
        pdf.assign(std::istreambuf_iterator<char>(in), {});
    }
    printserver::Outgoing outgoing { job->title, job->user, 1, &pdf, {} };
    printserver::deliver({ printserver::DestinationKind::CupsQueue, queue }, outgoing);
    out << "Sent job " << job->id << " (" << job->pdf.filename().string() << ") to " << queue << '\n';
    return 0;
}

}  // namespace

CLI::App* addArchiveCommand(CLI::App& app, ArchiveCommandOptions& options)
{
    CLI::App* command
        = app.add_subcommand("archive", "Search the print server's job archive and print a job from it again");
    command->require_subcommand(1);
    command->add_option("--archive", options.archive, "The archive folder (default: the server's)");
    CLI::App* find = command->add_subcommand("search",
        "List the jobs whose text or title holds every word of TEXT, newest first: ID, date, printer, job, title, PDF");
    find->add_option("text", options.text, "The words (an invoice number, a GSTIN, a name)")->required();
    find->add_option("--printer", options.printer, "Only the jobs of this printer of the server");
    find->add_option("--from", options.from, "Only jobs received on or after this day, YYYY-MM-DD");
    find->add_option("--until", options.until, "Only jobs received on or before this day, YYYY-MM-DD");
    find->add_option("--archive", options.archive, "The archive folder (default: the server's)");
    CLI::App* again = command->add_subcommand("reprint", "Print a job's PDF from the archive again");
    again->add_option("id", options.id, "The job's number in the archive (the first column of search)")->required();
    again->add_option("--printer", options.printer, "The CUPS queue (default: the default printer)");
    again->add_option("--archive", options.archive, "The archive folder (default: the server's)");
    return command;
}

int runArchiveCommand(
    const CLI::App& command, const ArchiveCommandOptions& options, std::ostream& out, std::ostream& err)
{
    printserver::ServerOptions server;
    server.archive = options.archive;
    const auto folder = printserver::archiveFolderOf(server);
    if (!std::filesystem::exists(folder / "archive.sqlite")) {
        err << "Error: " << folder.string() << " holds no job archive\n";
        return 1;
    }
    try {
        printserver::JobArchive archive(folder);
        if (command.got_subcommand("search"))
            return search(archive, options, out, err);
        return reprint(archive, options, out, err);
    } catch (const printserver::JobError& error) {
        err << "Error: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace vm::cli
