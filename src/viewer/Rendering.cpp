#include "viewer/Rendering.h"

#include <algorithm>
#include <cmath>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"

namespace vm::viewer {

namespace {

using settings::Edition;

// The word of the double-width pass, which the first edition spells differently.
std::u16string_view doubleWord(Edition edition)
{
    return edition == Edition::First ? u"bbold" : u"bbld";
}

void hide(richtext::RichText& view, int32_t start, int32_t length)
{
    view.setSelStart(start);
    view.setSelLength(length);
    view.setSelFontSize(hiddenSize);
    view.setSelColor(hiddenColor);
}

void applyStyle(richtext::RichText& view, std::u16string_view word, const RenderOptions& options)
{
    if (word == u"bold") {
        view.setSelColor(options.colors.bold);
        view.setSelBold(true);
    } else if (word == u"cond") {
        view.setSelColor(options.colors.condensed);
        view.setSelFontSize(options.zoomOn ? 9.25 : 7);
    } else if (word == u"uline") {
        view.setSelUnderline(true);
    } else if (word == doubleWord(options.edition)) {
        view.setSelColor(options.colors.doubleWidth);
        view.setSelFontSize(options.zoomOn ? 29 : 20);
        view.setSelBold(true);
    } else if (word == u"HB" && options.edition == Edition::First) {
        view.setSelColor(options.colors.bold);
    }
}

// InStr(start, text, what) with 1-based positions; 0 when absent.
size_t inStr(size_t start, const std::u16string& text, std::u16string_view what)
{
    const size_t found = text.find(what, start - 1);
    return found == std::u16string::npos ? 0 : found + 1;
}

}  // namespace

void ReportSetting(richtext::RichText& view, std::u16string_view On, std::u16string_view Off, std::u16string_view word,
    const RenderOptions& options)
{
    if (!options.visual)
        return;
    // Positions below are 1-based as in the text searches; the selection is 0-based.
    size_t start = 1;
    // An empty On would be found at the same place for ever.
    while (!view.text().empty() && start != 0 && !On.empty()) {
        const size_t p = inStr(start, view.text(), On);
        start = p;
        if (p == 0)
            break;
        hide(view, static_cast<int32_t>(p - 1), static_cast<int32_t>(On.size()));
        const size_t s = p + On.size();
        const size_t q = inStr(start, view.text(), Off);
        start = q;
        if (q != 0)
            hide(view, static_cast<int32_t>(q - 1), static_cast<int32_t>(Off.size()));
        // A missing or overlapping Off gives a negative length: the pass ends unstyled.
        if (q < s)
            break;
        view.setSelStart(static_cast<int32_t>(s - 1));
        view.setSelLength(static_cast<int32_t>(q - s));
        applyStyle(view, word, options);
    }
    view.setSelStart(0);
    view.setSelLength(1);
}

void RenderPage(richtext::RichText& view, const util::DOSEFONTcHR& codes, const RenderOptions& options)
{
    view.setVisible(false);
    ReportSetting(view, codes.Con, codes.Coff, u"cond", options);
    ReportSetting(view, codes.UnLOn, codes.UnLoff, u"uline", options);
    ReportSetting(view, codes.Bon, codes.Boff, u"bold", options);
    ReportSetting(view, codes.BBon, codes.BBoff, doubleWord(options.edition), options);
    ReportSetting(view, codes.C96, codes.C80, u"c96", options);
    ReportSetting(view, util::DoubleStrikeOn, util::DoubleStrikeOff, u"HB", options);
    view.setVisible(true);
}

void renderRange(richtext::RichText& box, const util::DOSEFONTcHR& codes, const RenderOptions& options)
{
    ReportSetting(box, codes.Con, codes.Coff, u"cond", options);
    ReportSetting(box, codes.UnLOn, codes.UnLoff, u"uline", options);
    // Double-width text, whose codes hold the bold ones, comes out in the colour the screen
    // shows: the double-width colour when the bold pass runs first; the first edition's
    // screen shows it in the bold colour (its double-strike pass), as the other order does.
    if (options.edition == Edition::First) {
        ReportSetting(box, codes.BBon, codes.BBoff, doubleWord(options.edition), options);
        ReportSetting(box, codes.Bon, codes.Boff, u"bold", options);
    } else {
        ReportSetting(box, codes.Bon, codes.Boff, u"bold", options);
        ReportSetting(box, codes.BBon, codes.BBoff, doubleWord(options.edition), options);
    }
}

std::u16string pageRangeText(const PageModel& pages, int64_t first, int64_t last)
{
    if (first > last)
        return {};
    if (first < 0 || last > pages.pageCount())
        throw automation::AutomationError(automation::err::SubscriptOutOfRange);
    // Sizing first before anything is built.
    size_t units = 0;
    for (auto i = static_cast<int32_t>(first); i <= last; ++i)
        units += pages.pageBytes(i).size() + 1;
    std::u16string text;
    text.reserve(units);
    for (auto i = static_cast<int32_t>(first); i <= last; ++i) {
        text += pages.pageText(i);
        text.push_back(u'\f');
    }
    return text;
}

int64_t typedPageNumber(std::u16string_view text)
{
    constexpr double Limit = 9007199254740992.0;  // 2^53: every whole number below is exact
    const double number = std::nearbyint(automation::Val(text));
    return static_cast<int64_t>(std::clamp(number, -Limit, Limit));
}

}  // namespace vm::viewer
