#include "platform/spool/TrackedJob.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include <cups/cups.h>

#include "automation/JsonInput.h"
#include "automation/Text.h"
#include "platform/spool/CupsConnection.h"
#include "platform/spool/SpoolJobFile.h"

namespace vm::platform::spool {

namespace stdfs = std::filesystem;

namespace {

constexpr char TwoSided[] = "two-sided-long-edge";  // the IPP "sides" of a book-like page turn

SpoolStatus submitToQueue(const std::string& queue, const std::string& title, std::string_view document,
    DocumentKind kind, int copies, bool twoSided, const KeepJobReference& keep)
{
    http_t* http = connectToScheduler();
    if (!http)
        return cupsError("connect");
    SpoolStatus status = SpoolStatus::done();
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (copies != 1)
        optionCount = cupsAddOption("copies", std::to_string(copies).c_str(), optionCount, &options);
    if (twoSided)
        optionCount = cupsAddOption("sides", TwoSided, optionCount, &options);
    const int job = cupsCreateJob(http, queue.c_str(), title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    const char* format = kind == DocumentKind::Pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
    if (job <= 0)
        status = cupsError("cupsCreateJob");
    else if (keep && !keep(nlohmann::json { { "cups", queue }, { "job", job } }.dump()))
        status = SpoolStatus::failed("the job's number could not be kept");
    else if (cupsStartDocument(http, queue.c_str(), job, title.c_str(), format, 1) != HTTP_STATUS_CONTINUE)
        status = cupsError("cupsStartDocument");
    else if (cupsWriteRequestData(http, document.data(), document.size()) != HTTP_STATUS_CONTINUE)
        status = cupsError("cupsWriteRequestData");
    else if (cupsFinishDocument(http, queue.c_str()) > IPP_STATUS_OK_EVENTS_COMPLETE)
        status = cupsError("cupsFinishDocument");
    if (!status && job > 0)
        cupsCancelJob2(http, queue.c_str(), job, 0);
    httpClose(http);
    return status;
}

std::string freshTicket()
{
    std::random_device random;
    char text[33];
    for (int i = 0; i < 4; ++i)
        std::snprintf(text + 8 * i, 9, "%08x", static_cast<unsigned>(random()));
    return text;
}

SpoolStatus submitToFolder(const stdfs::path& folder, std::u16string_view documentName, std::string_view document,
    DocumentKind kind, int copies, bool twoSided, const KeepJobReference& keep)
{
    try {
        std::string ticket;
        if (keep) {
            ticket = freshTicket();
            if (!keep(nlohmann::json { { "spool", folder.string() }, { "ticket", ticket } }.dump()))
                return SpoolStatus::failed("the job's ticket could not be kept");
        }
        SpoolJobFile job(folder, kind == DocumentKind::Pdf ? "pdf" : "raw");
        job.write(document);
        job.publish(documentName, copies, twoSided ? TwoSided : "", ticket);
    } catch (const std::exception& error) {
        return SpoolStatus::failed(error.what());
    }
    return SpoolStatus::done();
}

// What the scheduler says of one job: its state and how many documents it holds.
struct CupsJob {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    int documents = 0;
};

std::optional<CupsJob> askCups(http_t* http, int job, bool& gone, std::string& why)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = { "job-state", "number-of-documents" };
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    gone = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        why = "CUPS does not answer for job " + std::to_string(job) + ": " + cupsLastErrorString();
        ippDelete(response);
        return std::nullopt;
    }
    std::optional<CupsJob> result;
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    ipp_attribute_t* documents = ippFindAttribute(response, "number-of-documents", IPP_TAG_INTEGER);
    if (state && documents)
        result = CupsJob { static_cast<ipp_jstate_t>(ippGetInteger(state, 0)), ippGetInteger(documents, 0) };
    else
        why = "CUPS does not say whether job " + std::to_string(job) + " holds its document";
    ippDelete(response);
    return result;
}

JobFate cupsFate(const std::string& queue, int job, std::string& why)
{
    http_t* http = connectToScheduler();
    if (!http) {
        why = cupsError("connect").reason();
        return JobFate::Unknown;
    }
    bool gone = false;
    JobFate fate = JobFate::Unknown;
    if (const auto found = askCups(http, job, gone, why)) {
        fate = found->documents > 0 ? JobFate::Received : JobFate::NotReceived;
        // A job created without its document would wait for it until the scheduler gives
        // up; cancelled now it never prints. Should the document have come in meanwhile
        // and the job already printed, it counts as received.
        if (fate == JobFate::NotReceived && found->state < IPP_JSTATE_CANCELED) {
            cupsCancelJob2(http, queue.c_str(), job, 0);
            const auto after = askCups(http, job, gone, why);
            if (after && after->state == IPP_JSTATE_COMPLETED)
                fate = JobFate::Received;
        }
    } else if (gone) {
        why = "CUPS no longer knows job " + std::to_string(job) + " on " + queue;
    }
    httpClose(http);
    return fate;
}

// A job's description or reference as JSON; a discarded value when it cannot be read.
nlohmann::json readJson(std::string_view text)
{
    try {
        return automation::parseJsonInputOrDiscard(text);
    } catch (const automation::JsonTooDeep&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

JobFate folderFate(const stdfs::path& folder, const std::string& ticket, std::string& why)
{
    std::error_code error;
    for (const auto& entry : stdfs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("job-", 0) != 0 || entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const auto info = readJson(std::string(std::istreambuf_iterator<char>(in), {}));
        if (info.is_object() && info.value("ticket", "") == ticket)
            return JobFate::Received;
    }
    if (error) {
        why = "cannot list " + folder.string() + ": " + error.message();
        return JobFate::Unknown;
    }
    return JobFate::NotReceived;
}

}  // namespace

SpoolStatus submitDocument(const DriverTarget& target, std::u16string_view documentName, std::string_view document,
    DocumentKind kind, int copies, bool twoSided, const KeepJobReference& keep)
{
    if (target.pdfFolder)
        return submitToFolder(*target.pdfFolder, documentName, document, kind, copies, twoSided, keep);
    return submitToQueue(
        automation::toUtf8(target.queue), automation::toUtf8(documentName), document, kind, copies, twoSided, keep);
}

JobFate jobFate(const std::string& reference, std::string& why)
{
    const auto info = readJson(reference);
    if (info.is_object() && info.contains("cups") && info["cups"].is_string() && info.contains("job")
        && info["job"].is_number_integer())
        return cupsFate(info["cups"].get<std::string>(), info["job"].get<int>(), why);
    if (info.is_object() && info.contains("spool") && info["spool"].is_string() && info.contains("ticket")
        && info["ticket"].is_string())
        return folderFate(info["spool"].get<std::string>(), info["ticket"].get<std::string>(), why);
    why = "the job's reference cannot be read: " + reference;
    return JobFate::Unknown;
}

}  // namespace vm::platform::spool
