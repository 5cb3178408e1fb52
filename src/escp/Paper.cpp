#include "escp/Paper.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <langinfo.h>
#include <regex>

namespace vm::escp {

namespace {

constexpr double MillimetresPerInch = 25.4;

PaperSize inches(double width, double height)
{
    return { width * UnitsPerInch, height * UnitsPerInch };
}

PaperSize millimetres(double width, double height)
{
    return inches(width / MillimetresPerInch, height / MillimetresPerInch);
}

}  // namespace

bool PaperOptions::wanted(int form) const
{
    if (pages.empty())
        return true;
    return std::any_of(
        pages.begin(), pages.end(), [form](const auto& range) { return form >= range.first && form <= range.second; });
}

std::optional<PaperSize> paperNamed(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "A4")
        return millimetres(210, 297);
    if (upper == "LETTER")
        return inches(8.5, 11);
    if (upper == "LEGAL")
        return inches(8.5, 14);
    static const std::regex size(R"(([0-9]+(?:\.[0-9]+)?)X([0-9]+(?:\.[0-9]+)?)(IN|MM))");
    std::smatch match;
    if (!std::regex_match(upper, match, size))
        return std::nullopt;
    const double width = std::stod(match[1]);
    const double height = std::stod(match[2]);
    if (!(width > 0 && height > 0 && width <= 2000 && height <= 2000))
        return std::nullopt;
    return match[3] == "IN" ? inches(width, height) : millimetres(width, height);
}

PaperSize localePaper()
{
    std::setlocale(LC_PAPER, "");
    // glibc answers the paper's height in millimetres through the pointer's value.
    const auto height = reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    return height == 279 ? inches(8.5, 11) : millimetres(210, 297);
}

PaperSize sheetFor(const Page& form, const PaperOptions& options)
{
    PaperSize sheet { static_cast<double>(form.width), static_cast<double>(form.height) };
    if (options.paper)
        sheet = *options.paper;
    if (options.landscape)
        std::swap(sheet.width, sheet.height);
    return sheet;
}

Placement formPlace(const PaperSize& sheet, const Page& form, bool fit)
{
    double scale = 1;
    if (fit && form.width > 0 && form.height > 0)
        scale = std::min({ 1.0, sheet.width / form.width, sheet.height / form.height });
    return { (sheet.width - form.width * scale) / 2, 0, scale };
}

}  // namespace vm::escp
