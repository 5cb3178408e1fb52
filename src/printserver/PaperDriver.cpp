/*
 * Plugs the paper engine into PAPPL as a printer driver whose device swallows everything written
 * to it. ESC/P, text, octet-stream and PDF documents reach printDocument through a MIME filter,
 * which renders them. Raster jobs are collected page by page into a RasterPdf, held as the job's
 * data between the raster callbacks. Both paths end in finishJob, which keeps the result in the
 * archive under a spool key and then delivers it to the printer's destination. The ServerContext
 * reaches the filter as its callback data and the raster callbacks through the driver data's
 * extension field.
 */
#include "printserver/PaperDriver.h"

#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "escp/CharacterTables.h"
#include "escp/PageDescription.h"
#include "escp/PageRanges.h"
#include "printserver/Delivery.h"
#include "printserver/JobRendering.h"
#include "printserver/RasterPdf.h"

namespace vm::printserver {

namespace {

// What the driver takes from PAPPL: jobs of every format reach our filter, never the
// device.
constexpr const char* PaperFormat = "application/vnd.vm003-paper";
// Each format is registered in addPaperDriver as a filter input converted to PaperFormat by
// printDocument; octet-stream is sorted out later by sniffing its bytes.
constexpr const char* AcceptedFormats[]
    = { "application/vnd.epson.escp", "text/plain", "application/octet-stream", "application/pdf" };
// Offered media in this order; Media[0] becomes the default and the ready media in paperDriver.
constexpr const char* Media[] = { "iso_a4_210x297mm", "na_letter_8.5x11in", "na_legal_8.5x14in", "iso_a5_148x210mm",
    "na_fanfold-us_11x14.875in" };
// Keyword values of escp-code-page; settingsOf uppercases the chosen one before looking up its
// iconv name.
constexpr const char* CodePages[]
    = { "pc437", "pc850", "pc852", "pc858", "pc860", "pc863", "pc865", "pc866", "windows-1252" };
constexpr const char* Fits[] = { "auto", "none", "printable" };
// A job of more forms fails rather than hold a PDF of gigabytes in memory, as the CUPS
// filter and the capture folder refuse it.
constexpr int MaxJobForms = 100'000;
// The only resolution offered, in both directions.
constexpr int Resolution = 300;  // of raster jobs, dots per inch
// Margin on each side in PWG units: 500 hundredths of a millimetre is 5 mm.
constexpr int MarginHundredthsMm = 500;
// Converts PWG hundredths of a millimetre to engine units: 2540 hundredths make one inch, so A4's
// width of 21000 becomes about 8.27 × UnitsPerInch.
constexpr double UnitsPerHundredthMm = escp::UnitsPerInch / 2540.0;

// The single driver entry; deviceId also reports its device ID string.
pappl_pr_driver_t Drivers[] = { { PaperDriverName, "vm003 dot-matrix paper (ESC/P to PDF)",
    "MFG:vm003;MDL:ESC/P paper;CMD:ESCPL2,PDF;", nullptr } };

std::string vendorOption(const pappl_pr_options_t* options, const char* name, const char* otherwise)
{
    // An option that is set but empty counts as missing and gives `otherwise`.
    const char* value = cupsGetOption(name, options->num_vendor, options->vendor);
    return value && *value ? value : otherwise;
}

// The printer's settings in the web interface and the job's own attributes, as the
// paper engine takes them.
RenderSettings settingsOf(pappl_job_t* job, const pappl_pr_options_t* options)
{
    RenderSettings settings;
    // Only the exact value "9" selects nine pins; anything else, including an unparsable value,
    // gives 24.
    settings.printer.pins = vendorOption(options, "escp-pins", "24") == "9" ? escp::Pins::Nine : escp::Pins::TwentyFour;
    std::string codePage = vendorOption(options, "escp-code-page", "pc437");
    for (char& c : codePage)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Uppercasing maps "pc850" to "PC850" before the table lookup.
    settings.printer.codePage = escp::CharacterTables::iconvName(codePage);
    // strtol gives 0 for text that is not a number, which fails the 1 to 22 range and leaves the
    // engine's own form length; "12" becomes 12 × UnitsPerInch.
    const long formLength = std::strtol(vendorOption(options, "escp-form-length", "11").c_str(), nullptr, 10);
    if (formLength >= 1 && formLength <= 22)
        settings.printer.formLength = static_cast<int32_t>(formLength * escp::UnitsPerInch);
    settings.paper.maxPages = MaxJobForms;
    // An unknown fit name leaves the engine's default fit.
    if (const auto fit = escp::fitNamed(vendorOption(options, "escp-fit", "auto")))
        settings.paper.fit = *fit;

    // A media size of zero in either direction leaves the engine's default paper.
    if (options->media.size_width > 0 && options->media.size_length > 0)
        settings.paper.paper = escp::PaperSize { options->media.size_width * UnitsPerHundredthMm,
            options->media.size_length * UnitsPerHundredthMm };
    settings.paper.landscape = options->orientation_requested == IPP_ORIENT_LANDSCAPE
        || options->orientation_requested == IPP_ORIENT_REVERSE_LANDSCAPE;
    // A single range is added, and only when the job carries page-ranges; last_page is clamped to
    // INT_MAX before it is narrowed to int.
    if (papplJobGetAttribute(job, "page-ranges"))
        settings.paper.pages.emplace_back(static_cast<int>(options->first_page),
            options->last_page >= INT_MAX ? INT_MAX : static_cast<int>(options->last_page));
    return settings;
}

// Tells a spooled document apart from every other, also after a restart that numbers
// jobs again: its file, its size and the moment it was written.
std::string spoolKey(const char* file)
{
    // An empty key means the job cannot be matched against the archive, so it is always rendered
    // and kept.
    struct stat status { };
    if (!file || ::stat(file, &status) != 0)
        return {};
    return std::string(file) + "@" + std::to_string(status.st_mtim.tv_sec) + "."
        + std::to_string(status.st_mtim.tv_nsec) + ":" + std::to_string(status.st_size);
}

std::string printerName(pappl_job_t* job)
{
    return papplPrinterGetName(papplJobGetPrinter(job));
}

std::string textOr(const char* text, const char* otherwise)
{
    return text && *text ? text : otherwise;
}

}  // namespace

// The level is f_bavail × 100 / f_blocks: 250 free of 1000 blocks shows 25. It is -1 when statvfs
// fails or the disk reports no blocks. The single supply replaces whatever the printer showed
// before.
void showArchiveSpace(pappl_printer_t* printer, const std::filesystem::path& folder)
{
    struct statvfs disk { };
    pappl_supply_t supply {};
    supply.color = PAPPL_SUPPLY_COLOR_NO_COLOR;
    std::snprintf(supply.description, sizeof supply.description, "%s", "Archive space");
    supply.is_consumed = true;
    supply.type = PAPPL_SUPPLY_TYPE_OTHER;
    supply.level = ::statvfs(folder.c_str(), &disk) == 0 && disk.f_blocks > 0
        ? static_cast<int>(disk.f_bavail * 100 / disk.f_blocks)
        : -1;
    papplPrinterSetSupplies(printer, 1, &supply);
}

namespace {

// Sets the job's message and reason and logs the same message at error level.
void fail(pappl_job_t* job, const std::string& message, pappl_jreason_t reason)
{
    papplJobSetMessage(job, "%s", message.c_str());
    papplJobSetReasons(job, reason, PAPPL_JREASON_NONE);
    papplLogJob(job, PAPPL_LOGLEVEL_ERROR, "%s", message.c_str());
}

// Keeps the job in the archive, then sends it on; a job kept already (a restart after a
// kill that came between the two) is neither kept nor sent again.
bool finishJob(
    pappl_job_t* job, ServerContext& context, const RenderedJob& rendered, const std::string& key, int copies)
{
    JobArchive& archive = context.archive();
    const std::string printer = printerName(job);
    // The key is checked again here because the raster path reaches finishJob without the check
    // printDocument makes first.
    if (!key.empty() && archive.holds(key)) {
        papplJobSetMessage(job, "Kept in the archive before the server restarted");
        return true;
    }
    ArchiveEntry entry;
    entry.printer = printer;
    entry.job = papplJobGetID(job);
    ipp_attribute_t* name = papplJobGetAttribute(job, "job-name");
    // A missing or empty job-name gives "Untitled", and a missing user gives "guest".
    entry.title = textOr(name ? ippGetString(name, 0, nullptr) : nullptr, "Untitled");
    entry.user = textOr(papplJobGetUsername(job), "guest");
    // A creation time of 0 is replaced by the current time.
    entry.received = papplJobGetTimeCreated(job);
    if (entry.received == 0)
        entry.received = std::time(nullptr);
    entry.pdf = rendered.pdf;
    entry.text = rendered.text;
    entry.pages = rendered.pages;
    entry.key = key;
    // The job is kept before it is delivered, so a failed delivery still leaves the archived copy,
    // whose file name the error message then gives.
    const ArchivedJob kept = archive.keep(entry);
    showArchiveSpace(papplJobGetPrinter(job), archive.folder());
    // Both counts equal the rendered pages, which is 0 for a PDF passed on as it came.
    papplJobSetImpressions(job, rendered.pages);
    papplJobSetImpressionsCompleted(job, rendered.pages);

    const Destination destination = context.destinationOf(printer);
    // Outgoing points at rendered.pdf, which stays alive for the whole deliver call.
    Outgoing outgoing { entry.title, entry.user, copies, &rendered.pdf, textOr(papplJobGetFilename(job), "") };
    try {
        deliver(destination, outgoing);
    } catch (const JobError& error) {
        // Only a JobError gains the archive file name; any other exception from deliver propagates
        // unchanged to the caller's handler.
        throw JobError(
            std::string(error.what()) + " (the job is kept in the archive as " + kept.pdf.filename().string() + ")");
    }
    papplJobSetMessage(job, "Archived as %s", kept.pdf.filename().c_str());
    papplLogJob(
        job, PAPPL_LOGLEVEL_INFO, "Archived as %s, sent to %s.", kept.pdf.c_str(), describe(destination).c_str());
    return true;
}

// The MIME filter for every accepted format, also used for raw socket jobs. It returns true once
// the job is kept and sent, or when it was already kept, and false after reporting a failure.
bool printDocument(pappl_job_t* job, pappl_device_t*, void* data)
{
    auto& context = *static_cast<ServerContext*>(data);
    // The options are read once, turned into settings and freed before the rendering starts.
    pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, false);
    // A copy count of zero or below becomes 1.
    const int copies = options->copies > 0 ? options->copies : 1;
    const RenderSettings settings = settingsOf(job, options);
    papplJobDeletePrintOptions(options);
    const char* file = papplJobGetFilename(job);
    try {
        const std::string key = spoolKey(file);
        // Checked before rendering, so a job kept before a restart is not rendered again.
        if (!key.empty() && context.archive().holds(key)) {
            papplJobSetMessage(job, "Kept in the archive before the server restarted");
            return true;
        }
        const RenderedJob rendered = renderJob(textOr(file, ""), settings);
        return finishJob(job, context, rendered, key, copies);
    } catch (const JobError& error) {
        // A job cancelled while it waited has lost its file: nothing to tell.
        if (!papplJobIsCanceled(job))
            fail(job, error.what(), PAPPL_JREASON_DOCUMENT_UNPRINTABLE_ERROR);
        // False tells PAPPL the document failed.
        return false;
    } catch (const std::exception& error) {
        // Other exceptions, such as one from archive.keep, are reported as errors detected rather
        // than as an unprintable document.
        fail(job, std::string("The job could not be printed: ") + error.what(), PAPPL_JREASON_ERRORS_DETECTED);
        return false;
    }
}

// The raster and raw socket callbacks receive no data pointer, so the context comes from the
// extension field that paperDriver set.
ServerContext* contextOf(pappl_job_t* job)
{
    pappl_pr_driver_data_t driver {};
    papplPrinterGetDriverData(papplJobGetPrinter(job), &driver);
    return static_cast<ServerContext*>(driver.extension);
}

// Raster jobs (PWG and Apple raster, JPEG and PNG through PAPPL's filters) become a PDF
// of pictures, kept and sent on like the rest.
struct RasterJob {
    // Collects the pages between rasterStartPage and rasterEndPage.
    RasterPdf pdf;
    // Taken when the job starts, so rasterEndJob can dedupe against the archive like
    // printDocument.
    std::string key;
    int copies = 1;
};

bool rasterStartJob(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*)
{
    // The RasterJob belongs to the job's data from here until rasterEndJob takes it back.
    auto raster = std::make_unique<RasterJob>();
    raster->key = spoolKey(papplJobGetFilename(job));
    raster->copies = options->copies > 0 ? options->copies : 1;
    papplJobSetData(job, raster.release());
    return true;
}

bool rasterStartPage(pappl_job_t* job, pappl_pr_options_t* options, pappl_device_t*, unsigned)
{
    auto* raster = static_cast<RasterJob*>(papplJobGetData(job));
    const auto& header = options->header;
    // 1-bit rasters become Black1 and any other depth Gray8, matching the two raster types offered
    // in paperDriver.
    raster->pdf.startPage(header.cupsWidth, header.cupsHeight, header.cupsBytesPerLine, header.HWResolution[0],
        header.HWResolution[1], header.cupsBitsPerPixel == 1 ? RasterPdf::Pixels::Black1 : RasterPdf::Pixels::Gray8);
    return true;
}

bool rasterWriteLine(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned y, const unsigned char* line)
{
    // Hands over row y of the current page as PAPPL delivers it.
    static_cast<RasterJob*>(papplJobGetData(job))->pdf.line(y, line);
    return true;
}

bool rasterEndPage(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*, unsigned)
{
    static_cast<RasterJob*>(papplJobGetData(job))->pdf.endPage();
    return true;
}

bool rasterEndJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t*)
{
    // Taking ownership first frees the RasterJob on every return path, and clearing the job data
    // prevents a second delete.
    std::unique_ptr<RasterJob> raster(static_cast<RasterJob*>(papplJobGetData(job)));
    papplJobSetData(job, nullptr);
    ServerContext* context = contextOf(job);
    // A cancelled or aborted job drops its pages without archiving them and still returns true.
    if (!raster || !context || papplJobIsCanceled(job) || papplJobGetState(job) == IPP_JSTATE_ABORTED)
        return true;
    try {
        RenderedJob rendered;
        // The page count is read before finish, which returns the completed PDF.
        rendered.pages = raster->pdf.pages();
        rendered.pdf = raster->pdf.finish();
        return finishJob(job, *context, rendered, raster->key, raster->copies);
    } catch (const std::exception& error) {
        fail(job, error.what(), PAPPL_JREASON_ERRORS_DETECTED);
        return false;
    }
}

// Raw socket jobs come in the driver's own format, straight to the driver.
bool printRawSocketJob(pappl_job_t* job, pappl_pr_options_t*, pappl_device_t* device)
{
    // The device argument is passed along but never used.
    return printDocument(job, device, contextOf(job));
}

void addMedia(pappl_pr_driver_data_t* data, const char* name)
{
    data->media[data->num_media++] = name;
}

void mediaCol(pappl_media_col_t& col, const char* name)
{
    const pwg_media_t* size = pwgMediaForPWG(name);
    std::snprintf(col.size_name, sizeof col.size_name, "%s", name);
    std::snprintf(col.source, sizeof col.source, "%s", "main");
    std::snprintf(col.type, sizeof col.type, "%s", "stationery");
    // A name PWG does not know falls back to 210 × 297 mm, in hundredths of a millimetre.
    col.size_width = size ? size->width : 21000;
    col.size_length = size ? size->length : 29700;
    col.left_margin = col.right_margin = col.top_margin = col.bottom_margin = MarginHundredthsMm;
}

// The printer's own settings: what the paper engine needs besides the job's media and
// orientation, shown on the printer's settings page of the web interface.
ipp_t* vendorAttributes(pappl_pr_driver_data_t* data)
{
    ipp_t* attrs = ippNew();
    // Each vendor option name is registered together with its -supported and -default attributes;
    // the names and defaults match what settingsOf reads.
    data->vendor[data->num_vendor++] = "escp-pins";
    static const int pins[] = { 9, 24 };
    ippAddIntegers(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "escp-pins-supported", 2, pins);
    ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "escp-pins-default", 24);
    data->vendor[data->num_vendor++] = "escp-code-page";
    ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "escp-code-page-supported",
        static_cast<int>(std::size(CodePages)), nullptr, CodePages);
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "escp-code-page-default", nullptr, "pc437");
    data->vendor[data->num_vendor++] = "escp-fit";
    ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "escp-fit-supported",
        static_cast<int>(std::size(Fits)), nullptr, Fits);
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "escp-fit-default", nullptr, "auto");
    data->vendor[data->num_vendor++] = "escp-form-length";
    // The same 1 to 22 inch range that settingsOf accepts.
    ippAddRange(attrs, IPP_TAG_PRINTER, "escp-form-length-supported", 1, 22);
    ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "escp-form-length-default", 11);

    // What IPP Everywhere asks of every printer and PAPPL 1.3 leaves to the driver.
    ippAddBoolean(attrs, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
    ippAddString(
        attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "print-rendering-intent-default", nullptr, "auto");
    ippAddString(
        attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "print-rendering-intent-supported", nullptr, "auto");
    ippAddString(
        attrs, IPP_TAG_PRINTER, IPP_CONST_TAG(IPP_TAG_KEYWORD), "pwg-raster-document-sheet-back", nullptr, "normal");
    return attrs;
}

bool paperDriver(
    pappl_system_t*, const char*, const char*, const char*, pappl_pr_driver_data_t* data, ipp_t** attrs, void* context)
{
    // Read back by contextOf in the raster and raw socket callbacks.
    data->extension = context;
    // The format PAPPL hands to the driver directly, which is the output format of the MIME
    // filters.
    data->format = PaperFormat;
    data->printfile_cb = printRawSocketJob;
    data->rstartjob_cb = rasterStartJob;
    data->rstartpage_cb = rasterStartPage;
    data->rwriteline_cb = rasterWriteLine;
    data->rendpage_cb = rasterEndPage;
    data->rendjob_cb = rasterEndJob;
    std::snprintf(data->make_and_model, sizeof data->make_and_model, "%s", "vm003 ESC/P Paper");
    data->ppm = 60;
    data->kind = PAPPL_KIND_DOCUMENT;
    data->color_supported = PAPPL_COLOR_MODE_MONOCHROME | PAPPL_COLOR_MODE_AUTO;
    data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
    // Raster input is forced to 1-bit black, one of the two types rasterStartPage converts.
    data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
    data->force_raster_type = PAPPL_PWG_RASTER_TYPE_BLACK_1;
    data->content_default = PAPPL_CONTENT_AUTO;
    data->quality_default = IPP_QUALITY_NORMAL;
    data->scaling_default = PAPPL_SCALING_AUTO;
    data->orient_default = IPP_ORIENT_PORTRAIT;
    data->has_supplies = true;
    data->sides_supported = PAPPL_SIDES_ONE_SIDED;
    data->sides_default = PAPPL_SIDES_ONE_SIDED;
    data->num_resolution = 1;
    data->x_resolution[0] = data->y_resolution[0] = Resolution;
    data->x_default = data->y_default = Resolution;
    data->left_right = data->bottom_top = MarginHundredthsMm;
    for (const char* media : Media)
        addMedia(data, media);
    // Media[0] fills the default media collection, which is also the media loaded in the single
    // source.
    mediaCol(data->media_default, Media[0]);
    data->media_ready[0] = data->media_default;
    data->num_source = 1;
    data->source[0] = "main";
    data->num_type = 1;
    data->type[0] = "stationery";
    data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
    *attrs = vendorAttributes(data);
    return true;
}

// The device of the printers: PAPPL opens it for every job; the driver never writes to it.
bool deviceOpen(pappl_device_t*, const char*, const char*)
{
    // The device stubs: opening succeeds, reads return nothing, writes report every byte as taken,
    // and the status is always clear.
    return true;
}

void deviceClose(pappl_device_t*) { }

ssize_t deviceRead(pappl_device_t*, void*, size_t)
{
    return 0;
}

ssize_t deviceWrite(pappl_device_t*, const void*, size_t bytes)
{
    return static_cast<ssize_t>(bytes);
}

pappl_preason_t deviceStatus(pappl_device_t*)
{
    return PAPPL_PREASON_NONE;
}

char* deviceId(pappl_device_t*, char* buffer, size_t size)
{
    // Reports the device ID of the single driver entry.
    std::snprintf(buffer, size, "%s", Drivers[0].device_id);
    return buffer;
}

}  // namespace

void addPaperDriver(pappl_system_t* system, ServerContext& context)
{
    // Registers the "vm003" scheme used by PaperDeviceUri, which printers created in runServer use
    // as their device.
    papplDeviceAddScheme("vm003", PAPPL_DEVTYPE_CUSTOM_LOCAL, nullptr, deviceOpen, deviceClose, deviceRead, deviceWrite,
        deviceStatus, deviceId);
    papplSystemSetPrinterDrivers(
        system, static_cast<int>(std::size(Drivers)), Drivers, nullptr, nullptr, paperDriver, &context);
    // Each accepted format is converted to PaperFormat by printDocument, with the context as its
    // data.
    for (const char* format : AcceptedFormats)
        papplSystemAddMIMEFilter(system, format, PaperFormat, printDocument, &context);
    // The printer settings' names as the web interface shows them.
    papplSystemAddStringsData(system, "/en.strings", "en",
        "\"escp-pins\" = \"Print head pins\";\n"
        "\"escp-code-page\" = \"Code page\";\n"
        "\"escp-fit\" = \"Fit on the paper\";\n"
        "\"escp-form-length\" = \"Form length (inches)\";\n"
        "\"escp-fit.auto\" = \"Scaled down when larger\";\n"
        "\"escp-fit.none\" = \"As on the form (1:1)\";\n"
        "\"escp-fit.printable\" = \"Inside the printable area\";\n"
        "\"escp-code-page.pc437\" = \"PC437 (US)\";\n"
        "\"escp-code-page.pc850\" = \"PC850 (Western Europe)\";\n"
        "\"escp-code-page.pc852\" = \"PC852 (Central Europe)\";\n"
        "\"escp-code-page.pc858\" = \"PC858 (Western Europe, euro)\";\n"
        "\"escp-code-page.pc860\" = \"PC860 (Portuguese)\";\n"
        "\"escp-code-page.pc863\" = \"PC863 (Canadian French)\";\n"
        "\"escp-code-page.pc865\" = \"PC865 (Nordic)\";\n"
        "\"escp-code-page.pc866\" = \"PC866 (Cyrillic)\";\n"
        "\"escp-code-page.windows-1252\" = \"Windows-1252\";\n");
}

}  // namespace vm::printserver
