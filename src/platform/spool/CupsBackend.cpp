/*
 * Reads and writes a CUPS printer's stored defaults for orientation, media and sides, and reports
 * the margins of its default media. CupsDestination wraps one named destination, fetches its
 * server-side info lazily at most once, and frees both on destruction. Reading prefers the
 * destination's own options and falls back to the queue's IPP defaults. Writing edits the full
 * destination list and stores it back whole. Empty device names are refused before CUPS is asked.
 */
#include "platform/spool/CupsBackend.h"

#include <string>

#include <cups/cups.h>

#include "automation/Text.h"
#include "platform/spool/CupsRawPrinter.h"

namespace vm::platform::spool {

namespace {

int16_t orientationOf(std::string_view value)
{
    // IPP orientation-requested: 4 landscape, 5 reverse-landscape; as a number or keyword.
    if (value == "4" || value == "5" || value == "landscape" || value == "reverse-landscape")
        return OrientationLandscape;
    return OrientationPortrait;
}

int16_t duplexOf(std::string_view sides)
{
    // Any other value, including empty and "one-sided", gives simplex.
    if (sides == "two-sided-long-edge")
        return DuplexVertical;
    if (sides == "two-sided-short-edge")
        return DuplexHorizontal;
    return DuplexSimplex;
}

std::string_view sidesOf(int16_t duplex)
{
    // Unknown duplex codes are written as one-sided.
    switch (duplex) {
    case DuplexVertical: return "two-sided-long-edge";
    case DuplexHorizontal: return "two-sided-short-edge";
    default: return "one-sided";
    }
}

class CupsDestination {
public:
    // cupsGetNamedDest gives null for an unknown name; value, has and margins dereference m_dest,
    // so callers check found() first.
    explicit CupsDestination(const std::string& name)
        : m_dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr))
    { }
    ~CupsDestination()
    {
        if (m_info)
            cupsFreeDestInfo(m_info);
        if (m_dest)
            cupsFreeDests(1, m_dest);
    }
    CupsDestination(const CupsDestination&) = delete;
    CupsDestination& operator=(const CupsDestination&) = delete;

    bool found() const { return m_dest != nullptr; }

    // The user's option, else the queue's "-default" attribute as text; empty for neither.
    std::string value(const char* option)
    {
        // An option stored with the destination takes precedence over the queue's default.
        if (const char* given = cupsGetOption(option, m_dest->num_options, m_dest->options))
            return given;
        if (!m_info)
            m_info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, m_dest);
        if (!m_info)
            return {};
        ipp_attribute_t* attribute = cupsFindDestDefault(CUPS_HTTP_DEFAULT, m_dest, m_info, option);
        if (!attribute)
            return {};
        // ippAttributeString cuts a longer value to fit the 256-byte buffer.
        char text[256];
        ippAttributeString(attribute, text, sizeof text);
        return text;
    }

    // The default media's margins, which CUPS gives in hundredths of a millimetre.
    std::optional<PrintableMargins> margins()
    {
        if (!m_info)
            m_info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, m_dest);
        cups_size_t size {};
        if (!m_info || !cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, m_dest, m_info, 0, &size))
            return std::nullopt;
        // For example, a left margin of 635 gives 6.35 mm.
        return PrintableMargins { size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0 };
    }

    bool has(const char* option) const
    {
        return cupsGetOption(option, m_dest->num_options, m_dest->options) != nullptr;
    }

private:
    cups_dest_t* m_dest;
    cups_dinfo_t* m_info = nullptr;
};

std::optional<PrinterSettings> readCupsSettings(const std::string& name)
{
    CupsDestination dest(name);
    if (!dest.found())
        return std::nullopt;
    PrinterSettings settings;
    // "lp -o landscape" keeps the older boolean option, which counts when no number is given.
    const std::string orientation = dest.value("orientation-requested");
    // The boolean "landscape" option is consulted only when no orientation-requested value is
    // found.
    settings.orientation
        = orientation.empty() && dest.has("landscape") ? OrientationLandscape : orientationOf(orientation);
    // A media option may carry a source or type after a comma ("A4,Tray1").
    const std::string media = dest.value("media");
    // "A4,Tray1" is cut to "A4"; with no comma, find gives npos and the whole text is kept.
    // Unknown or empty media falls back to A4.
    settings.paperSize = paperSizeOfMedia(std::string_view(media).substr(0, media.find(','))).value_or(PaperA4);
    settings.duplex = duplexOf(dest.value("sides"));
    return settings;
}

SpoolStatus writeCupsSettings(const std::string& name, const PrinterSettings& settings)
{
    cups_dest_t* dests = nullptr;
    // The whole list is loaded because cupsSetDests2 stores the complete list; the other
    // destinations are written back unchanged.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    cups_dest_t* dest = cupsGetDest(name.c_str(), nullptr, count, dests);
    bool stored = false;
    if (dest) {
        auto set = [dest](const char* option, std::string_view value) {
            dest->num_options = cupsAddOption(option, std::string(value).c_str(), dest->num_options, &dest->options);
        };
        // The old boolean is dropped so the destination does not carry two orientation options.
        // IPP uses 3 for portrait and 4 for landscape.
        dest->num_options = cupsRemoveOption("landscape", dest->num_options, &dest->options);
        set("orientation-requested", settings.orientation == OrientationLandscape ? "4" : "3");
        // A paper size without a CUPS media name leaves the stored media as it was.
        if (const std::string_view media = cupsMediaName(settings.paperSize); !media.empty())
            set("media", media);
        set("sides", sidesOf(settings.duplex));
        stored = cupsSetDests2(CUPS_HTTP_DEFAULT, count, dests) == 0;
    }
    // dest points into this list, so only the stored flag and the null test on dest are used after
    // the list is freed.
    cupsFreeDests(count, dests);
    if (!dest)
        return SpoolStatus::failed("no CUPS destination named " + name);
    if (!stored)
        return SpoolStatus::failed("CUPS did not store the defaults of " + name + ": " + cupsLastErrorString());
    return SpoolStatus::done();
}

}  // namespace

std::unique_ptr<RawPrinter> CupsBackend::rawPrinter() const
{
    return std::make_unique<CupsRawPrinter>();
}

std::optional<PrinterSettings> CupsBackend::readSettings(std::u16string_view deviceName) const
{
    // An empty name is answered without asking CUPS.
    if (deviceName.empty())
        return std::nullopt;
    return readCupsSettings(automation::toUtf8(deviceName));
}

std::optional<PrintableMargins> CupsBackend::printableMargins(const PrinterInfo& printer) const
{
    if (printer.deviceName.empty())
        return std::nullopt;
    CupsDestination destination(automation::toUtf8(printer.deviceName));
    // Margins are read only for a destination CUPS knows.
    return destination.found() ? destination.margins() : std::nullopt;
}

SpoolStatus CupsBackend::writeSettings(std::u16string_view deviceName, const PrinterSettings& settings) const
{
    if (deviceName.empty())
        return SpoolStatus::failed("no printer named");
    return writeCupsSettings(automation::toUtf8(deviceName), settings);
}

}  // namespace vm::platform::spool
