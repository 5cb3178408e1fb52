/*
 * Sends a job to one printer destination: deliver picks a sender by the destination's kind, and
 * the archive kind returns without sending anything. cupsJob creates a job on a CUPS queue and
 * streams one document into it. ippJob opens its own connection to an IPP printer and sends the
 * PDF in a single Print-Job request. deviceJob opens a PAPPL device and writes the spooled bytes
 * once per copy. Raw jobs for "cups:" targets read the spooled file and go to the queue in CUPS
 * raw format, and every refusal is raised as a JobError that names the destination.
 */
#include "printserver/Delivery.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <pappl/pappl.h>
#include <unistd.h>

#include "printserver/JobRendering.h"

namespace vm::printserver {

namespace {

// Timeout that httpConnect2 uses when reaching an IPP printer, in milliseconds, so 30 seconds.
constexpr int ConnectMilliseconds = 30000;

// Loads the whole spooled file into memory in 64 KiB reads, stopping when read returns 0 or less.
std::string readFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw JobError("The spooled job " + path.string() + " cannot be read");
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return bytes;
}

// A job of one document through the CUPS API on `http` (CUPS_HTTP_DEFAULT: the local
// server).
void cupsJob(http_t* http, const std::string& queue, const Outgoing& job, const char* format, const std::string& data)
{
    cups_option_t* options = nullptr;
    // The copy count goes in as text because CUPS options are strings, so 3 copies become "3".
    int count = cupsAddOption("copies", std::to_string(job.copies).c_str(), 0, &options);
    const int id = cupsCreateJob(http, queue.c_str(), job.title.c_str(), count, options);
    cupsFreeOptions(count, options);
    // cupsCreateJob gives 0 when the server refuses, so any id that is not positive counts as a
    // refusal.
    if (id <= 0)
        throw JobError("The CUPS queue " + queue + " refused the job: " + cupsLastErrorString());
    // The final argument 1 marks this as the job's last document. The || chain stops at the first
    // failure, so no data is written after a failed start.
    if (cupsStartDocument(http, queue.c_str(), id, job.title.c_str(), format, 1) != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(http, data.data(), data.size()) != HTTP_STATUS_CONTINUE
        || cupsFinishDocument(http, queue.c_str()) != IPP_STATUS_OK)
        throw JobError("The job could not be sent to the CUPS queue " + queue + ": " + cupsLastErrorString());
}

void ippJob(const std::string& uri, const Outgoing& job)
{
    char scheme[32], userpass[256], host[256], resource[1024];
    int port = 0;
    // Statuses below HTTP_URI_STATUS_OK are parse errors. Warning statuses still let the job go
    // ahead with the parts that were read.
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, userpass, sizeof userpass, host,
            sizeof host, &port, resource, sizeof resource)
        < HTTP_URI_STATUS_OK)
        throw JobError("The printer URI " + uri + " cannot be read");
    // ipps needs TLS from the start, while plain ipp upgrades only if the printer asks for it.
    const http_encryption_t encryption
        = std::string(scheme) == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
    // AF_UNSPEC lets the host resolve to IPv4 or IPv6, and the 1 makes the connection blocking.
    http_t* http = httpConnect2(host, port, nullptr, AF_UNSPEC, encryption, 1, ConnectMilliseconds, nullptr);
    if (!http)
        throw JobError("The printer " + uri + " cannot be reached: " + cupsLastErrorString());
    ipp_t* request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
        job.user.empty() ? "guest" : job.user.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, "application/pdf");
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", job.copies);
    // The PDF length is announced up front and the bytes follow. Status codes up to
    // IPP_STATUS_OK_CONFLICTING are the successful variants of IPP_STATUS_OK.
    bool sent = cupsSendRequest(http, request, resource, job.pdf->size()) == HTTP_STATUS_CONTINUE
        && cupsWriteRequestData(http, job.pdf->data(), job.pdf->size()) == HTTP_STATUS_CONTINUE;
    ipp_t* response = cupsGetResponse(http, resource);
    sent = sent && response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    // The CUPS error text is copied before the request, the response and the connection are freed.
    const std::string why = cupsLastErrorString();
    ippDelete(request);
    ippDelete(response);
    httpClose(http);
    if (!sent)
        throw JobError("The printer " + uri + " refused the job: " + why);
}

// PAPPL error callback, which overwrites the reason string handed in as `data` with the device's
// message.
void deviceError(const char* message, void* data)
{
    *static_cast<std::string*>(data) = message;
}

void deviceJob(const std::string& uri, const Outgoing& job)
{
    // This default reason stays when the device fails without calling deviceError.
    std::string why = "it cannot be opened";
    pappl_device_t* device = papplDeviceOpen(uri.c_str(), job.title.c_str(), deviceError, &why);
    if (!device)
        throw JobError("The printer " + uri + " cannot be used: " + why);
    const std::string bytes = readFile(job.raw);
    bool written = true;
    // The whole file is sent once per copy, so copies = 2 sends the same bytes twice back to back.
    // The loop stops after the first short write.
    for (int copy = 0; copy < job.copies && written; ++copy)
        written = papplDeviceWrite(device, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    papplDeviceFlush(device);
    papplDeviceClose(device);
    if (!written)
        throw JobError("The job could not be written to the printer " + uri + ": " + why);
}

}  // namespace

// cupsGetDefault2 returns null when the server has no default queue, and that becomes the empty
// string.
std::string defaultCupsQueue()
{
    const char* queue = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return queue ? queue : "";
}

void deliver(const Destination& destination, const Outgoing& job)
{
    switch (destination.kind) {
    case DestinationKind::Archive: return;
    case DestinationKind::CupsQueue:
        // job.pdf must point to the rendered PDF for CupsQueue, because it is dereferenced here.
        return cupsJob(CUPS_HTTP_DEFAULT, destination.target, job, "application/pdf", *job.pdf);
    case DestinationKind::IppPrinter: return ippJob(destination.target, job);
    case DestinationKind::Raw:
        // A prefix test. "cups:office" goes to the queue "office", since substr(5) drops "cups:",
        // while any other target is a device URI for PAPPL.
        if (destination.target.rfind("cups:", 0) == 0)
            return cupsJob(CUPS_HTTP_DEFAULT, destination.target.substr(5), job, CUPS_FORMAT_RAW, readFile(job.raw));
        return deviceJob(destination.target, job);
    }
}

}  // namespace vm::printserver
