#include "cups/PpdMargins.h"

#include <cups/cups.h>
#include <cups/ppd.h>

namespace vm::cups {

namespace {

constexpr double UnitsPerPoint = escp::UnitsPerInch / 72.0;

}  // namespace

// CUPS calls its PPD interface deprecated, yet a filter for a PPD queue has only the PPD
// to learn the printable area from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

std::optional<escp::Margins> ppdMargins(const std::optional<std::string>& ppdPath, const std::string& options)
{
    if (!ppdPath)
        return std::nullopt;
    ppd_file_t* ppd = ppdOpenFile(ppdPath->c_str());
    if (!ppd)
        return std::nullopt;
    ppdMarkDefaults(ppd);
    cups_option_t* parsed = nullptr;
    const int count = cupsParseOptions(options.c_str(), 0, &parsed);
    cupsMarkOptions(ppd, count, parsed);
    cupsFreeOptions(count, parsed);
    std::optional<escp::Margins> margins;
    if (const ppd_size_t* size = ppdPageSize(ppd, nullptr); size && size->width > 0 && size->length > 0) {
        // The imageable area in points from the sheet's bottom left corner.
        margins = escp::Margins { size->left * UnitsPerPoint, (size->length - size->top) * UnitsPerPoint,
            (size->width - size->right) * UnitsPerPoint, size->bottom * UnitsPerPoint };
    }
    ppdClose(ppd);
    return margins;
}

#pragma GCC diagnostic pop

}  // namespace vm::cups
