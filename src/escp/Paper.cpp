/*
 * Turns the paper options users write into sizes in 1/360 inch, and places each form on its sheet.
 * sheetFor chooses the sheet (the given paper or the form's own size, turned for landscape),
 * formPlace centres it across and scales it down to fit, and placeOnSheet puts the two together.
 * captionRun lays a caption out on the sheet, then undoes that placement so the run lands in the
 * form's units. The remaining functions read names from text: paper sizes, offsets, scales, fits,
 * copy sets and caption places, each nullopt for anything they do not accept.
 */
#include "escp/Paper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <langinfo.h>

#include "automation/Text.h"

namespace vm::escp {

namespace {

constexpr double MillimetresPerInch = 25.4;

// Letter, 8.5 by 11 inches, gives 3060 by 3960 units.
PaperSize inches(double width, double height)
{
    return { width * UnitsPerInch, height * UnitsPerInch };
}

PaperSize millimetres(double width, double height)
{
    // A4's 210 mm is 8.268 inches, about 2976.4 units.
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
    // Both sides of a point must be non-empty digits, so "8.", ".5", "-1" and "1e3" all fail
    // before from_chars is reached.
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
    // Forms are counted from 1, so Odd keeps 1, 3, 5; a form must pass both the page set and the
    // ranges.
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
    // The two last characters are the unit: "8.5X12IN" gives "IN" and "8.5X12"; the length check
    // above keeps the substr in range.
    const std::string_view unit = std::string_view(upper).substr(upper.size() - 2);
    const std::string_view lengths = std::string_view(upper).substr(0, upper.size() - 2);
    const size_t by = lengths.find('X');
    if ((unit != "IN" && unit != "MM") || by == std::string_view::npos)
        return std::nullopt;
    const auto width = length(lengths.substr(0, by));
    const auto height = length(lengths.substr(by + 1));
    // Each side must be above 0 and at most 2000 of its unit.
    if (!width || !height || !(*width > 0 && *height > 0 && *width <= 2000 && *height <= 2000))
        return std::nullopt;
    return unit == "IN" ? inches(*width, *height) : millimetres(*width, *height);
}

PaperSize localePaper()
{
    // Sets LC_PAPER for the whole process from the environment.
    std::setlocale(LC_PAPER, "");
    // glibc answers the paper's height in millimetres through the pointer's value.
    const auto height = reinterpret_cast<intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    // Only a height of 279 mm picks Letter; any other answer gives A4.
    return height == 279 ? inches(8.5, 11) : millimetres(210, 297);
}

PaperSize sheetFor(const Page& form, const PaperOptions& options)
{
    PaperSize sheet { static_cast<double>(form.width), static_cast<double>(form.height) };
    if (options.paper)
        sheet = *options.paper;
    // The swap comes after the paper is chosen, so a form's own size is turned for landscape as
    // well.
    if (options.landscape)
        std::swap(sheet.width, sheet.height);
    return sheet;
}

Placement formPlace(const PaperSize& sheet, const Page& form, const PaperOptions& options)
{
    Margins clear;
    if (options.fit == Fit::Printable) {
        const Margins& m = options.margins;
        // The margins are given as the sheet feeds; on a landscape sheet the feed's top becomes
        // the left edge, its left the top, its bottom the right and its right the bottom.
        clear = options.landscape ? Margins { m.top, m.left, m.bottom, m.right } : m;
    }
    const double width = sheet.width - clear.left - clear.right;
    const double height = sheet.height - clear.top - clear.bottom;
    double scale = 1;
    if (options.fit != Fit::None && form.width > 0 && form.height > 0 && width > 0 && height > 0)
        scale = std::min({ 1.0, width / form.width, height / form.height });
    // Centred across by the fit's scale alone; the user's scale multiplies afterwards about the
    // top left corner, with the offsets added, so it does not recentre the form.
    return { clear.left + (width - form.width * scale) / 2 + options.offsetX, clear.top + options.offsetY,
        scale * options.scale };
}

std::optional<std::pair<double, double>> offsetNamed(std::string_view text)
{
    if (text.size() > MaxPaperNameLength)
        return std::nullopt;
    // One length with its unit, if any: the number of 1/360 inch, and whether a unit was given.
    const auto read = [](std::string_view part) -> std::optional<std::pair<double, bool>> {
        double perUnit = UnitsPerInch / MillimetresPerInch;
        bool unit = false;
        // The size check keeps a bare "mm" or "in" from being read as a unit with no number;
        // without a unit a number is millimetres, 360 / 25.4, about 14.17 units each.
        if (part.size() > 2 && (part.ends_with("mm") || part.ends_with("in"))) {
            perUnit = part.ends_with("in") ? UnitsPerInch : perUnit;
            unit = true;
            part.remove_suffix(2);
        }
        const bool negative = part.starts_with('-');
        if (negative || part.starts_with('+'))
            part.remove_prefix(1);
        const auto value = length(part);
        if (!value)
            return std::nullopt;
        return std::pair { (negative ? -*value : *value) * perUnit, unit };
    };
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    auto x = read(text.substr(0, comma));
    const auto y = read(text.substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    // "0.1,0.25in": the unit after the last number is the first's too.
    if (!x->second && y->second && text.ends_with("in"))
        x->first *= MillimetresPerInch;
    constexpr double Farthest = 10.0 * UnitsPerInch;
    // 10 inches: 3600 units each way.
    if (std::abs(x->first) > Farthest || std::abs(y->first) > Farthest)
        return std::nullopt;
    return std::pair { x->first, y->first };
}

std::optional<double> scaleNamed(std::string_view text)
{
    // The sign is dropped before the length check: "97.5%" gives 0.975.
    if (text.ends_with('%'))
        text.remove_suffix(1);
    if (text.size() > MaxPaperNameLength)
        return std::nullopt;
    const auto value = length(text);
    if (!value || *value < 10 || *value > 400)
        return std::nullopt;
    return *value / 100;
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

namespace vm::escp {

std::optional<std::vector<std::u16string>> copySetNamed(std::string_view text)
{
    constexpr size_t MostCaptions = 20;
    constexpr size_t LongestCaption = 80;
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the whole text "gst", in any case, is the preset.
    if (lower == "gst")
        return std::vector<std::u16string> { u"ORIGINAL FOR RECIPIENT", u"DUPLICATE FOR TRANSPORTER",
            u"TRIPLICATE FOR SUPPLIER" };
    // Bounds the bytes read: each character is at most 4 bytes of UTF-8, so 20 captions of 80
    // characters with their commas fit in 6420.
    if (text.size() > MostCaptions * (LongestCaption * 4 + 1))
        return std::nullopt;
    std::vector<std::u16string> captions;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        std::string_view part = text.substr(from, comma - from);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())))
            part.remove_prefix(1);
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())))
            part.remove_suffix(1);
        const std::u16string caption = automation::fromUtf8(std::string(part));
        // An empty caption, as ",," or blank text give, fails the whole set, and so does a 21st;
        // the length counts UTF-16 units.
        if (caption.empty() || caption.size() > LongestCaption || captions.size() == MostCaptions)
            return std::nullopt;
        captions.push_back(caption);
        from = comma + 1;
    }
    return captions;
}

std::optional<CaptionPlace> captionPlaceNamed(std::string_view name)
{
    constexpr std::pair<std::string_view, CaptionPlace> Names[] = {
        { "top-right", CaptionPlace::TopRight },
        { "top-left", CaptionPlace::TopLeft },
        { "top-centre", CaptionPlace::TopCentre },
        { "top-center", CaptionPlace::TopCentre },
        { "bottom-right", CaptionPlace::BottomRight },
        { "bottom-left", CaptionPlace::BottomLeft },
        { "bottom-centre", CaptionPlace::BottomCentre },
        { "bottom-center", CaptionPlace::BottomCentre },
    };
    for (const auto& [known, place] : Names)
        if (name == known)
            return place;
    return std::nullopt;
}

TextRun captionRun(
    std::u16string_view caption, const PaperSize& sheet, const Placement& place, const PaperOptions& options)
{
    // 10 points high, 12 characters to the inch, on the sheet.
    constexpr double Height = 50;
    constexpr double Advance = 30;
    // 0.2 inch, 72 units: the least distance from any edge, even with no margins.
    constexpr double Inset = 0.2 * UnitsPerInch;
    Margins clear;
    if (options.fit == Fit::Printable) {
        const Margins& m = options.margins;
        clear = options.landscape ? Margins { m.top, m.left, m.bottom, m.right } : m;
    }
    const double left = std::max(clear.left, Inset);
    const double right = sheet.width - std::max(clear.right, Inset);
    const double top = std::max(clear.top, Inset);
    // The larger of margin and inset on each side; Height is taken off the bottom so a bottom
    // caption's cell ends at the lower edge of the area.
    const double bottom = sheet.height - std::max(clear.bottom, Inset) - Height;
    const double width = Advance * static_cast<double>(caption.size());
    // Right-aligned unless the place says otherwise: a caption of 22 characters is 660 units wide,
    // so on A4 with no margins the right edge is 2904.4 and x is 2244.4.
    double x = right - width;
    switch (options.captionPlace) {
    case CaptionPlace::TopLeft:
    case CaptionPlace::BottomLeft: x = left; break;
    case CaptionPlace::TopCentre:
    case CaptionPlace::BottomCentre: x = (left + right - width) / 2; break;
    default: break;
    }
    const bool atBottom = options.captionPlace == CaptionPlace::BottomRight
        || options.captionPlace == CaptionPlace::BottomLeft || options.captionPlace == CaptionPlace::BottomCentre;
    const double y = atBottom ? bottom : top;
    // The form's units at the place on the sheet: the placement undone.
    TextRun run;
    // The inverse of sheet = place + form × scale: with place.x 100 and scale 0.5, a sheet x of
    // 2244.4 gives (2244.4 − 100) / 0.5 = 4288.8, rounded to 4289.
    run.x = static_cast<int32_t>(std::lround((x - place.x) / place.scale));
    run.y = static_cast<int32_t>(std::lround((y - place.y) / place.scale));
    // Dividing by the scale keeps the caption 30 units per character and 50 high on the sheet
    // whatever the form's scale; the lower bound of 1 keeps each a real size.
    run.advance = std::max(1, static_cast<int>(std::lround(Advance / place.scale)));
    run.height = std::max(1, static_cast<int>(std::lround(Height / place.scale)));
    run.text = caption;
    run.style.bold = true;
    return run;
}

}  // namespace vm::escp
