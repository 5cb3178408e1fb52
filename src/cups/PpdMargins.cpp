/*
 * Reads the margins the printer cannot print on from the queue's PPD through libcups. libcups is
 * loaded at run time with dlopen only when a PPD is given. ppdCalls resolves the seven functions
 * once and caches the outcome. ppdMargins marks the PPD's defaults, then the job's options, and
 * turns the chosen size's imageable area from points into the printer's units.
 */
#include "cups/PpdMargins.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <dlfcn.h>

namespace vm::cups {

namespace {

// A point is 1/72 inch, so a length in points times this gives escp units.
constexpr double UnitsPerPoint = escp::UnitsPerInch / 72.0;

// libcups's PPD functions, looked up when a job comes with a PPD: a queue without one (IPP
// Everywhere, a PDF printer) does not pay for loading libcups and what it loads.
struct PpdCalls {
    ppd_file_t* (*open)(const char*) = nullptr;
    void (*markDefaults)(ppd_file_t*) = nullptr;
    int (*parseOptions)(const char*, int, cups_option_t**) = nullptr;
    int (*markOptions)(ppd_file_t*, int, cups_option_t*) = nullptr;
    void (*freeOptions)(int, cups_option_t*) = nullptr;
    ppd_size_t* (*pageSize)(ppd_file_t*, const char*) = nullptr;
    void (*close)(ppd_file_t*) = nullptr;
};

// Stores dlsym's result cast to the pointer's type and reports whether the symbol was found.
template <typename Function> bool lookUp(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const PpdCalls* ppdCalls()
{
    // The static is initialised once, on the first call. A failed load is cached as nullptr too,
    // so later jobs do not retry it.
    static const PpdCalls* const calls = []() -> const PpdCalls* {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        // Static, so the pointer returned still refers to the table after the lambda ends.
        static PpdCalls found;
        // && stops at the first symbol that is missing, and a partial table is never returned.
        const bool all = lookUp(library, "ppdOpenFile", found.open)
            && lookUp(library, "ppdMarkDefaults", found.markDefaults)
            && lookUp(library, "cupsParseOptions", found.parseOptions)
            && lookUp(library, "cupsMarkOptions", found.markOptions)
            && lookUp(library, "cupsFreeOptions", found.freeOptions) && lookUp(library, "ppdPageSize", found.pageSize)
            && lookUp(library, "ppdClose", found.close);
        return all ? &found : nullptr;
    }();
    return calls;
}

}  // namespace

std::optional<escp::Margins> ppdMargins(const std::optional<std::string>& ppdPath, const std::string& options)
{
    if (!ppdPath)
        return std::nullopt;
    const PpdCalls* cups = ppdCalls();
    if (!cups)
        return std::nullopt;
    ppd_file_t* ppd = cups->open(ppdPath->c_str());
    if (!ppd)
        return std::nullopt;
    cups->markDefaults(ppd);
    cups_option_t* parsed = nullptr;
    const int count = cups->parseOptions(options.c_str(), 0, &parsed);
    // The defaults are marked first so that the job's own options override them.
    cups->markOptions(ppd, count, parsed);
    cups->freeOptions(count, parsed);
    std::optional<escp::Margins> margins;
    // With nullptr, ppdPageSize gives the marked size. Its left, bottom, right and top are the
    // imageable area's edges, measured from the sheet's bottom-left corner.
    if (const ppd_size_t* size = cups->pageSize(ppd, nullptr); size && size->width > 0 && size->length > 0) {
        // The imageable area in points from the sheet's bottom left corner.
        margins = escp::Margins { size->left * UnitsPerPoint, (size->length - size->top) * UnitsPerPoint,
            (size->width - size->right) * UnitsPerPoint, size->bottom * UnitsPerPoint };
    }
    // Closed only after the size is read, because size points into the ppd.
    cups->close(ppd);
    return margins;
}

}  // namespace vm::cups
