/*
 * Adds a job archive to a PAPPL print server. It provides an HTML page at /archive that searches
 * archived jobs, reprints one on a chosen printer and saves the retention limits; a /archive/pdf
 * resource that serves a job's stored PDF; a navigation link; and a timer that applies the
 * retention limits every hour. The pages and the timer share the ServerContext handed to
 * addArchivePages, which holds the archive and the retention setting. Each page reads its fields
 * through Form, which frees them when the handler returns.
 */
#include "printserver/ArchivePage.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "printserver/JobRendering.h"

namespace vm::printserver {

namespace {

constexpr int PruneSeconds = 60 * 60;
constexpr int64_t SecondsPerDay = 24 * 60 * 60;
constexpr uint64_t BytesPerMegabyte = 1024 * 1024;

// The form's fields, freed when done.
class Form {
public:
    // Reads the request's form once; operator[] gives an empty string for a missing field, so
    // callers need no null check.
    explicit Form(pappl_client_t* client)
        : m_count(papplClientGetForm(client, &m_fields))
    { }
    ~Form() { cupsFreeOptions(m_count, m_fields); }
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    std::string operator[](const char* name) const
    {
        const char* value = cupsGetOption(name, m_count, m_fields);
        return value ? value : "";
    }
    bool valid(pappl_client_t* client) const { return papplClientIsValidForm(client, m_count, m_fields); }

private:
    cups_option_t* m_fields = nullptr;
    int m_count = 0;
};

// Parses a day written as year-month-day into the epoch second of its local midnight. Text of any
// other length, or text that fails to parse, gives 0, the same value as an empty field.
int64_t dayStart(const std::string& text)
{
    struct tm day { };
    if (text.size() != 10 || !::strptime(text.c_str(), "%Y-%m-%d", &day))
        return 0;
    // The value -1 lets mktime work out whether daylight saving applies on that day.
    day.tm_isdst = -1;
    const time_t start = std::mktime(&day);
    return start == -1 ? 0 : start;
}

std::string shownTime(int64_t seconds)
{
    const time_t when = static_cast<time_t>(seconds);
    struct tm local { };
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::vector<std::string> printerNames(pappl_system_t* system)
{
    std::vector<std::string> names;
    // The lambda captures nothing, so it converts to the plain function pointer that PAPPL's
    // iterator takes; the names come back through the data pointer.
    papplSystemIteratePrinters(
        system,
        [](pappl_printer_t* printer, void* data) {
            static_cast<std::vector<std::string>*>(data)->push_back(papplPrinterGetName(printer));
        },
        &names);
    return names;
}

pappl_printer_t* printerNamed(pappl_system_t* system, const std::string& name)
{
    char resource[256];
    // Printers are found by their IPP resource path; snprintf cuts short a name too long for the
    // 256 bytes.
    std::snprintf(resource, sizeof resource, "/ipp/print/%s", name.c_str());
    return papplSystemFindPrinter(system, resource, 0, nullptr);
}

// A copy of the archived PDF in the temporary folder, which PAPPL removes once the job
// is done, submitted as a new job.
std::string reprint(pappl_system_t* system, JobArchive& archive, int64_t id, const std::string& printerName)
{
    const auto job = archive.find(id);
    if (!job)
        return "The archive holds no job " + std::to_string(id) + ".";
    pappl_printer_t* printer = printerNamed(system, printerName);
    if (!printer)
        return "There is no printer " + printerName + ".";
    char copy[1024];
    // The reprint gets its own temporary file, so the archived PDF itself is never handed to the
    // job.
    const int fd = papplCreateTempFile(copy, sizeof copy, "reprint", "pdf");
    if (fd < 0)
        return "No temporary file for the reprint.";
    std::ifstream in(job->pdf, std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(in), {} };
    // A stream that stopped at end of file counts as copied; a missing PDF leaves bytes empty,
    // which the check below also refuses.
    const bool copied = in.good() || in.eof();
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!copied || !written || bytes.empty()) {
        ::unlink(copy);
        return "The job's PDF " + job->pdf.string() + " cannot be read.";
    }
    const std::string title = "Reprint of " + job->title;
    // On success the temporary file belongs to the job; it is removed here only on failure.
    if (!papplJobCreateWithFile(printer, "web-admin", "application/pdf", lastingJobName(title), 0, nullptr, copy)) {
        ::unlink(copy);
        return "The printer " + printerName + " did not take the job.";
    }
    return "Job " + std::to_string(id) + " sent to " + printerName + " again.";
}

void showRetention(pappl_client_t* client, const Retention& retention)
{
    papplClientHTMLPuts(client, "<h2 class=\"title\">Keep jobs</h2>\n");
    // The form posts back to /archive with action=retention, which archivePage handles.
    papplClientHTMLStartForm(client, "/archive", false);
    papplClientHTMLPrintf(client,
        "<input type=\"hidden\" name=\"action\" value=\"retention\">"
        "<table class=\"form\"><tr><th><label for=\"days\">For days (0: always):</label></th>"
        "<td><input type=\"number\" min=\"0\" max=\"36500\" name=\"days\" id=\"days\" value=\"%d\"></td></tr>"
        "<tr><th><label for=\"megabytes\">Up to megabytes (0: no limit):</label></th>"
        "<td><input type=\"number\" min=\"0\" max=\"10000000\" name=\"megabytes\" id=\"megabytes\" "
        "value=\"%d\"></td></tr>"
        "<tr><th></th><td><input type=\"submit\" value=\"Save\"></td></tr></table></form>\n",
        retention.days, retention.megabytes);
}

bool archivePage(pappl_client_t* client, void* data)
{
    auto& context = *static_cast<ServerContext*>(data);
    // When authorization fails, the request counts as handled and no page is written.
    if (!papplClientHTMLAuthorize(client))
        return true;
    pappl_system_t* system = papplClientGetSystem(client);
    std::string status;
    Form form(client);
    // POST fields and the query fields of a GET search come through the same Form; an unknown
    // action changes nothing and leaves status empty.
    if (papplClientGetMethod(client) == HTTP_STATE_POST) {
        if (!form.valid(client)) {
            status = "The form was not valid; try again.";
        } else if (form["action"] == "reprint") {
            // atoll gives 0 for a missing or non-numeric id.
            status = reprint(system, context.archive(), std::atoll(form["id"].c_str()), form["printer"]);
        } else if (form["action"] == "retention") {
            // atoi gives 0 for an empty or non-numeric field, which the form labels as keeping
            // jobs always or as no size limit.
            context.setRetention({ std::atoi(form["days"].c_str()), std::atoi(form["megabytes"].c_str()) });
            // The new limits are applied at once rather than at the next hourly run, and the
            // number of jobs removed goes into the banner: 1 gives "1 job", 3 gives "3 jobs".
            const int gone = context.applyRetention();
            status = "Saved; " + std::to_string(gone) + (gone == 1 ? " job" : " jobs") + " removed.";
        }
    }

    ArchiveQuery query;
    query.text = form["q"];
    query.printer = form["printer-filter"];
    query.from = dayStart(form["from"]);
    // until names the last day to include, so the bound is the next day's local midnight,
    // SecondsPerDay after that day's start.
    query.until = form["until"].empty() ? 0 : dayStart(form["until"]) + SecondsPerDay;
    std::vector<ArchivedJob> jobs;
    try {
        jobs = context.archive().search(query);
    } catch (const JobError& error) {
        // A failed search puts its message in the banner in place of any action status and lists
        // no jobs.
        status = error.what();
    }
    const std::vector<std::string> printers = printerNames(system);

    // The response status must go out before any HTML; returning false ends the request without a
    // page.
    if (!papplClientRespond(client, HTTP_STATUS_OK, nullptr, "text/html", 0, 0))
        return false;
    papplClientHTMLHeader(client, "Job archive", 0);
    papplClientHTMLPuts(client, "<div class=\"content\"><div class=\"row\"><div class=\"col-12\">\n");
    papplClientHTMLPuts(client, "<h1 class=\"title\">Job archive</h1>\n");
    if (!status.empty())
        papplClientHTMLPrintf(client, "<div class=\"banner\">%s</div>\n", status.c_str());
    papplClientHTMLPrintf(client,
        "<form action=\"/archive\" method=\"GET\"><p>"
        "<input type=\"search\" name=\"q\" placeholder=\"Words of the bill: a number, a GSTIN, a name\" size=\"40\" "
        "value=\"%s\"> ",
        query.text.c_str());
    papplClientHTMLPuts(client, "<select name=\"printer-filter\"><option value=\"\">All printers</option>");
    for (const auto& name : printers)
        papplClientHTMLPrintf(client, "<option%s>%s</option>", name == query.printer ? " selected" : "", name.c_str());
    // The raw from and until fields are written back, so the date inputs keep what was searched.
    papplClientHTMLPrintf(client,
        "</select> from <input type=\"date\" name=\"from\" value=\"%s\"> until <input type=\"date\" name=\"until\" "
        "value=\"%s\"> <input type=\"submit\" value=\"Search\"></p></form>\n",
        form["from"].c_str(), form["until"].c_str());

    const std::string found = std::to_string(jobs.size()) + (jobs.size() == 1 ? " job" : " jobs")
        + (query.text.empty() ? "" : " holding \u201c" + query.text + "\u201d") + ".";
    papplClientHTMLPrintf(client, "<p>%s</p>\n", found.c_str());
    papplClientHTMLPuts(client,
        "<table class=\"list\"><thead><tr><th>#</th><th>Received</th><th>Printer</th><th>Job</th><th>Title</th>"
        "<th>Pages</th><th>PDF</th><th>Print again</th></tr></thead><tbody>\n");
    // Each row links to its PDF by id and carries its own reprint form, with the job's own printer
    // preselected.
    for (const auto& job : jobs) {
        papplClientHTMLPrintf(client,
            "<tr><td>%lld</td><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%d</td>"
            "<td><a href=\"/archive/pdf?id=%lld\">%s</a></td><td>",
            static_cast<long long>(job.id), shownTime(job.received).c_str(), job.printer.c_str(), job.job,
            job.title.c_str(), job.pages, static_cast<long long>(job.id), job.pdf.filename().c_str());
        papplClientHTMLStartForm(client, "/archive", false);
        papplClientHTMLPrintf(client,
            "<input type=\"hidden\" name=\"action\" value=\"reprint\"><input type=\"hidden\" name=\"id\" "
            "value=\"%lld\"><select name=\"printer\">",
            static_cast<long long>(job.id));
        for (const auto& name : printers)
            papplClientHTMLPrintf(
                client, "<option%s>%s</option>", name == job.printer ? " selected" : "", name.c_str());
        papplClientHTMLPuts(client, "</select> <input type=\"submit\" value=\"Print\"></form></td></tr>\n");
    }
    papplClientHTMLPuts(client, "</tbody></table>\n");
    showRetention(client, context.retention());
    papplClientHTMLPuts(client, "</div></div></div>\n");
    papplClientHTMLFooter(client);
    return true;
}

bool pdfPage(pappl_client_t* client, void* data)
{
    auto& context = *static_cast<ServerContext*>(data);
    if (!papplClientHTMLAuthorize(client))
        return true;
    Form form(client);
    const auto job = context.archive().find(std::atoll(form["id"].c_str()));
    std::string bytes;
    if (job) {
        std::ifstream in(job->pdf, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // An unknown id, an unreadable PDF and an empty file all get a 404 answer.
    if (bytes.empty())
        return papplClientRespond(client, HTTP_STATUS_NOT_FOUND, nullptr, nullptr, 0, 0);
    // The length is sent first, then the whole PDF goes out in one httpWrite2; a short write
    // returns false.
    if (!papplClientRespond(client, HTTP_STATUS_OK, nullptr, "application/pdf", 0, bytes.size()))
        return false;
    return httpWrite2(papplClientGetHTTP(client), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// This timer callback applies the retention limits and returns true so that the timer keeps
// firing.
bool pruneArchive(pappl_system_t*, void* data)
{
    static_cast<ServerContext*>(data)->applyRetention();
    return true;
}

}  // namespace

void addArchivePages(pappl_system_t* system, ServerContext& context)
{
    // Each callback stores context as a raw pointer, so the context must outlive the PAPPL system.
    papplSystemAddResourceCallback(system, "/archive", "text/html", archivePage, &context);
    papplSystemAddResourceCallback(system, "/archive/pdf", "application/pdf", pdfPage, &context);
    papplSystemAddLink(system, "Archive", "/archive", PAPPL_LOPTIONS_NAVIGATION | PAPPL_LOPTIONS_JOB);
    // Runs pruneArchive every PruneSeconds, which is one hour.
    papplSystemAddTimerCallback(system, 0, PruneSeconds, pruneArchive, &context);
}

}  // namespace vm::printserver
