#include "escp/Paper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <langinfo.h>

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

// A length such as "8.5" or "210": digits, and a fraction after a point.
std::optional<double> length(std::string_view text)
{
    const size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
    };
    if (!digits(text.substr(0, point)) || (point != std::string_view::npos && !digits(text.substr(point + 1))))
        return std::nullopt;
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

}  // namespace

bool PaperOptions::wanted(int form) const
{
    if ((pageSet == PageSet::Odd && form % 2 == 0) || (pageSet == PageSet::Even && form % 2 != 0))
        return false;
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
    // WIDTHxHEIGHT and its unit: "8.5x12in", "210x305mm".
    if (upper.size() > MaxPaperNameLength || upper.size() < 2)
        return std::nullopt;
    const std::string_view unit = std::string_view(upper).substr(upper.size() - 2);
    const std::string_view lengths = std::string_view(upper).substr(0, upper.size() - 2);
    const size_t by = lengths.find('X');
    if ((unit != "IN" && unit != "MM") || by == std::string_view::npos)
        return std::nullopt;
    const auto width = length(lengths.substr(0, by));
    const auto height = length(lengths.substr(by + 1));
    if (!width || !height || !(*width > 0 && *height > 0 && *width <= 2000 && *height <= 2000))
        return std::nullopt;
    return unit == "IN" ? inches(*width, *height) : millimetres(*width, *height);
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

Placement formPlace(const PaperSize& sheet, const Page& form, const PaperOptions& options)
{
    Margins clear;
    if (options.fit == Fit::Printable) {
        const Margins& m = options.margins;
        clear = options.landscape ? Margins { m.top, m.left, m.bottom, m.right } : m;
    }
    const double width = sheet.width - clear.left - clear.right;
    const double height = sheet.height - clear.top - clear.bottom;
    double scale = 1;
    if (options.fit != Fit::None && form.width > 0 && form.height > 0 && width > 0 && height > 0)
        scale = std::min({ 1.0, width / form.width, height / form.height });
    return { clear.left + (width - form.width * scale) / 2, clear.top, scale };
}

SheetPage placeOnSheet(const Page& form, const PaperOptions& options)
{
    const PaperSize sheet = sheetFor(form, options);
    return { form, sheet, formPlace(sheet, form, options) };
}

std::optional<Fit> fitNamed(std::string_view name)
{
    if (name == "none")
        return Fit::None;
    if (name == "auto")
        return Fit::Auto;
    if (name == "printable")
        return Fit::Printable;
    return std::nullopt;
}

}  // namespace vm::escp
