/*
 * Reads and writes the text forms of printer destinations and printer entries. parseDestination
 * accepts "archive" as it is, then applies the length and character rules, then tells the kinds
 * apart by prefix. parsePrinterEntry splits on the first '=', checks the name and passes the rest
 * to parseDestination. describe writes each kind back in the form it was parsed from, so a
 * destination from parseDestination parses back to an equal one.
 */
#include "printserver/Destination.h"

#include <cctype>

namespace vm::printserver {

namespace {

// A name of 63 characters or fewer; the limit is also repeated in the problem text below.
constexpr size_t MaxNameLength = 63;
constexpr size_t MaxTargetLength = 1024;

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Rejects spaces, control characters and DEL. Bytes above 0x7f, as in UTF-8, pass.
bool printable(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return false;
    return true;
}

}  // namespace

std::optional<Destination> parseDestination(std::string_view text, std::string& problem)
{
    // "archive" is matched before the other checks and needs no target.
    if (text == "archive")
        return Destination {};
    if (text.size() > MaxTargetLength || !printable(text)) {
        problem = "a destination is at most 1024 characters with no spaces or control characters";
        return std::nullopt;
    }
    // Something must follow the prefix, so a bare "cups:" falls through to the error.
    if (startsWith(text, "cups:") && text.size() > 5)
        return Destination { DestinationKind::CupsQueue, std::string(text.substr(5)) };
    if ((startsWith(text, "ipp://") || startsWith(text, "ipps://")) && text.find("://") + 3 < text.size())
        return Destination { DestinationKind::IppPrinter, std::string(text) };
    // "raw:cups:Q" keeps its "cups:" prefix in the target, which deliver uses to send the job to
    // queue Q.
    if (startsWith(text, "raw:") && text.size() > 4) {
        const std::string_view uri = text.substr(4);
        if (startsWith(uri, "cups:") && uri.size() > 5)
            return Destination { DestinationKind::Raw, std::string(uri) };
        // Any text with "://" is accepted, because the scheme is left for the device layer to
        // check.
        if (uri.find("://") != std::string_view::npos)
            return Destination { DestinationKind::Raw, std::string(uri) };
    }
    problem = "a destination is archive, cups:QUEUE, ipp://HOST/PATH or raw:URI (socket://HOST:PORT, usb://..., "
              "file:///PATH or cups:QUEUE)";
    return std::nullopt;
}

std::optional<PrinterEntry> parsePrinterEntry(std::string_view text, std::string& problem)
{
    // When there is no '=', find gives npos, so the whole text becomes the name and the
    // destination stays the archive.
    const size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    if (name.empty() || name.size() > MaxNameLength) {
        problem = "a printer name is 1 to 63 characters";
        return std::nullopt;
    }
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
            problem = "a printer name is letters, digits, - and _";
            return std::nullopt;
        }
    PrinterEntry entry { std::string(name), {} };
    if (equals != std::string_view::npos) {
        // On failure, parseDestination has already set `problem`.
        const auto destination = parseDestination(text.substr(equals + 1), problem);
        if (!destination)
            return std::nullopt;
        entry.destination = *destination;
    }
    return entry;
}

std::string describe(const Destination& destination)
{
    switch (destination.kind) {
    case DestinationKind::Archive: return "archive";
    case DestinationKind::CupsQueue: return "cups:" + destination.target;
    case DestinationKind::IppPrinter: return destination.target;
    case DestinationKind::Raw: return "raw:" + destination.target;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

}  // namespace vm::printserver
