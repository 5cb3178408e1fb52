#include "platform/spool/CupsCatalogue.h"

#include <cups/cups.h>

#include "automation/Text.h"

namespace vm::platform::spool {

namespace {

struct Destinations {
    std::vector<PrinterInfo> printers;
    std::optional<size_t> defaultIndex;
};

Destinations destinations()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    Destinations result;
    std::string defaultName;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.is_default)
            defaultName = dest.name;
        if (dest.instance)
            continue;
        const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
        result.printers.push_back({ automation::fromUtf8(dest.name), automation::fromUtf8(uri ? uri : "") });
    }
    cupsFreeDests(count, dests);
    const std::u16string wanted = automation::fromUtf8(defaultName);
    for (size_t i = 0; i < result.printers.size() && !defaultName.empty(); ++i) {
        if (result.printers[i].deviceName == wanted)
            result.defaultIndex = i;
    }
    return result;
}

}  // namespace

std::vector<PrinterInfo> CupsCatalogue::printers() const
{
    return destinations().printers;
}

std::optional<PrinterInfo> CupsCatalogue::defaultPrinter() const
{
    auto all = destinations();
    if (all.printers.empty())
        return std::nullopt;
    return all.printers[all.defaultIndex.value_or(0)];
}

}  // namespace vm::platform::spool
