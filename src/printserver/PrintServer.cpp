/*
 * Sets up and runs the PAPPL print system. It makes the spool folder and the archive, creates the
 * system and its listeners, registers the paper driver and archive pages, and loads any saved
 * state. It then makes sure each configured printer exists with its job limits, resubmits orphaned
 * spool files and blocks in papplSystemRun. The ServerContext, JobArchive and state file name live
 * on runServer's stack and are handed to PAPPL as pointers, so the system is deleted before the
 * function returns.
 */
#include "printserver/PrintServer.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <pappl/pappl.h>
#include <regex>
#include <set>

#include "platform/fs/Environment.h"
#include "printserver/ArchivePage.h"
#include "printserver/JobArchive.h"
#include "printserver/JobRendering.h"
#include "printserver/PaperDriver.h"

namespace vm::printserver {

namespace {

constexpr int MaxActiveJobs = 1000;  // per printer; the raw socket stops taking jobs beyond
constexpr int MaxCompletedJobs = 100;  // kept in memory for IPP and the web interface
constexpr const char* StateFile = "server.state";

// Any other name, including an empty one, gives info.
pappl_loglevel_t logLevelNamed(const std::string& name)
{
    if (name == "debug")
        return PAPPL_LOGLEVEL_DEBUG;
    if (name == "warn")
        return PAPPL_LOGLEVEL_WARN;
    if (name == "error")
        return PAPPL_LOGLEVEL_ERROR;
    return PAPPL_LOGLEVEL_INFO;
}

bool saveState(pappl_system_t* system, void* file)
{
    // `file` points at runServer's stateFile string, which lives as long as the system.
    return papplSystemSaveState(system, static_cast<const std::string*>(file)->c_str());
}

pappl_printer_t* printerNamed(pappl_system_t* system, const std::string& name)
{
    // A captureless lambda cannot see locals, so the name and the result travel through this
    // struct as the data pointer.
    struct Search {
        const std::string& name;
        pappl_printer_t* found = nullptr;
    } search { name };
    papplSystemIteratePrinters(
        system,
        [](pappl_printer_t* printer, void* data) {
            auto& search = *static_cast<Search*>(data);
            if (search.name == papplPrinterGetName(printer))
                search.found = printer;
        },
        &search);
    return search.found;
}

void collectFile(pappl_job_t* job, void* files)
{
    if (const char* file = papplJobGetFilename(job))
        static_cast<std::set<std::string>*>(files)->insert(file);
}

// A document spooled and acknowledged, but whose job the state file did not hold yet
// when the server was killed, is printed now; the archive's key keeps one that was
// printed already from being printed again.
int resubmitOrphans(pappl_system_t* system, const std::filesystem::path& spool)
{
    // Matches spool names such as p00001j000000042-report.prn: printer 1, job 42, name "report",
    // extension "prn". Files with extension "ipp" are skipped.
    static const std::regex Document(R"(p(\d{5})j(\d{9})-(.*)\.([a-z0-9]+))");
    int resubmitted = 0;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(spool, failed)) {
        const std::string name = entry.path().filename().string();
        std::smatch parts;
        if (!entry.is_regular_file() || !std::regex_match(name, parts, Document) || parts[4] == "ipp")
            continue;
        pappl_printer_t* printer = papplSystemFindPrinter(system, nullptr, std::stoi(parts[1]), nullptr);
        if (!printer)
            continue;
        std::set<std::string> known;
        // Collects the file names of this printer's known jobs, so a file already owned by a job
        // is not submitted twice.
        papplPrinterIterateAllJobs(printer, collectFile, &known, 1, 0);
        if (known.count(entry.path().string()))
            continue;
        // Resubmitted as octet-stream so printDocument sniffs the content, under the user "guest".
        if (papplJobCreateWithFile(printer, "guest", "application/octet-stream", lastingJobName(parts[3].str()), 0,
                nullptr, entry.path().c_str()))
            ++resubmitted;
    }
    return resubmitted;
}

}  // namespace

std::filesystem::path defaultStateFolder()
{
    namespace environment = platform::fs::environment;
    // The service state folder comes first, then the XDG state home under vm003/server, then
    // ~/.local/state/vm003/server, with "." standing in for a missing home.
    if (const auto systemd = environment::serviceStateFolder())
        return *systemd;
    if (const auto xdg = environment::stateHome())
        return std::filesystem::path(*xdg) / "vm003" / "server";
    return std::filesystem::path(environment::home().value_or(".")) / ".local" / "state" / "vm003" / "server";
}

std::filesystem::path archiveFolderOf(const ServerOptions& options)
{
    // An explicit archive folder wins; otherwise it is "archive" inside the state folder.
    if (!options.archive.empty())
        return options.archive;
    return (options.state.empty() ? defaultStateFolder() : options.state) / "archive";
}

int runServer(const ServerOptions& options, std::ostream& out, std::ostream& err)
{
    const std::filesystem::path state = options.state.empty() ? defaultStateFolder() : options.state;
    const std::filesystem::path spool = state / "spool";
    std::error_code failed;
    // Also creates the state folder itself, which the retention and state files live in.
    std::filesystem::create_directories(spool, failed);
    if (failed) {
        err << "Error: the state folder " << spool.string() << " cannot be made: " << failed.message() << '\n';
        return 1;
    }
    std::unique_ptr<JobArchive> archive;
    try {
        archive = std::make_unique<JobArchive>(archiveFolderOf(options));
    } catch (const JobError& error) {
        err << "Error: " << error.what() << '\n';
        return 1;
    }
    ServerContext context(*archive, state / "retention");
    std::vector<PrinterEntry> printers = options.printers;
    // With no printers configured, a single printer "bills" with a default destination is set up.
    if (printers.empty())
        printers.push_back({ "bills", {} });

    const auto systemOptions = PAPPL_SOPTIONS_MULTI_QUEUE | PAPPL_SOPTIONS_RAW_SOCKET | PAPPL_SOPTIONS_WEB_INTERFACE
        | PAPPL_SOPTIONS_WEB_LOG | PAPPL_SOPTIONS_WEB_SECURITY | PAPPL_SOPTIONS_NO_TLS;
    pappl_system_t* system = papplSystemCreate(systemOptions, "vm003 print server", options.port, "_print",
        spool.c_str(), "-", logLevelNamed(options.logLevel), nullptr, false);
    if (!system) {
        err << "Error: the print server cannot be set up\n";
        return 1;
    }
    if (!papplSystemAddListeners(system, options.listen.empty() ? nullptr : options.listen.c_str())) {
        err << "Error: cannot listen on " << (options.listen.empty() ? "*" : options.listen) << " port " << options.port
            << '\n';
        papplSystemDelete(system);
        return 1;
    }
    addPaperDriver(system, context);
    addArchivePages(system, context);
    papplSystemSetFooterHTML(system, "vm003 print server");
    const std::string stateFile = (state / StateFile).string();
    // The callback receives a pointer to the local stateFile, which stays valid until
    // papplSystemDelete below.
    papplSystemSetSaveCallback(system, saveState, const_cast<std::string*>(&stateFile));
    // The state is loaded only after the driver is registered, and printers are looked up only
    // after loading, so printers restored from it are reused.
    if (std::filesystem::exists(stateFile))
        papplSystemLoadState(system, stateFile.c_str());

    for (size_t i = 0; i < printers.size(); ++i) {
        const PrinterEntry& entry = printers[i];
        context.setDestination(entry.name, entry.destination);
        // A printer restored from the state keeps its number; only missing ones are created.
        pappl_printer_t* printer = printerNamed(system, entry.name);
        if (!printer) {
            // Numbers follow the raw port: with rawPort equal to FirstRawPort the printers get 1,
            // 2, 3. The listing below turns a number back into a port as FirstRawPort - 1 + id.
            const int id = options.rawPort - (FirstRawPort - 1) + static_cast<int>(i);
            printer = papplPrinterCreate(
                system, id, entry.name.c_str(), PaperDriverName, "MFG:vm003;MDL:ESC/P paper;", PaperDeviceUri);
        }
        if (!printer) {
            err << "Error: the printer " << entry.name << " cannot be set up (is its number taken?)\n";
            papplSystemDelete(system);
            return 1;
        }
        papplPrinterSetMaxActiveJobs(printer, MaxActiveJobs);
        papplPrinterSetMaxCompletedJobs(printer, MaxCompletedJobs);
        showArchiveSpace(printer, archive->folder());
        // The first configured printer becomes the system's default.
        if (i == 0)
            papplSystemSetDefaultPrinterID(system, papplPrinterGetID(printer));
    }
    // Runs after the printers exist, because orphans are matched to printers by the number in
    // their file name.
    if (const int orphans = resubmitOrphans(system, spool))
        papplLog(system, PAPPL_LOGLEVEL_INFO, "Printing %d spooled jobs again that the last run left.", orphans);

    char host[256] = "localhost";
    // "localhost" stays in the buffer if the host name cannot be read.
    papplSystemGetHostName(system, host, sizeof host);
    const std::string shown = options.listen.empty() ? host : options.listen;
    out << "vm003 server: web interface http://" << shown << ':' << options.port << "/\n";
    for (const auto& entry : printers) {
        pappl_printer_t* printer = printerNamed(system, entry.name);
        out << "printer " << entry.name << ": ipp://" << shown << ':' << options.port << "/ipp/print/" << entry.name
            << ", raw socket port " << (FirstRawPort - 1 + papplPrinterGetID(printer)) << ", to "
            << describe(entry.destination) << '\n';
    }
    out << "archive: " << archive->folder().string() << '\n' << std::flush;

    // Blocks until the system shuts down; only then are the system and, on return, the context and
    // archive freed.
    papplSystemRun(system);
    papplSystemDelete(system);
    return 0;
}

}  // namespace vm::printserver
