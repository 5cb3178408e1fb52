#include "export/HtmlLineConverter.h"

#include <utility>

#include "util/Colours.h"

namespace vm::exporters {

namespace {

uint8_t byteAt(std::string_view text, size_t at)
{
    return static_cast<uint8_t>(text[at]);
}

// The platform's number-to-text conversion reserves a blank for the sign, and a
// component is never negative.
std::string component(uint8_t value)
{
    return " " + std::to_string(value);
}

std::string rgb(int32_t colour)
{
    return "rgb(" + component(util::RgbR(colour)) + "," + component(util::RgbG(colour)) + ","
        + component(util::RgbB(colour)) + ")";
}

std::string colourText(int32_t colour)
{
    return " color:" + rgb(colour) + ";";
}

void removeAll(std::string& text, std::string_view find)
{
    std::string kept;
    size_t from = 0;
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        kept.append(text, from, at - from);
        from = at + find.size();
    }
    kept.append(text, from);
    text = std::move(kept);
}

}  // namespace

HtmlLineConverter::HtmlLineConverter(HtmlScheme scheme, const HtmlColours& colours, const util::DOSEFONTcHR& codes)
{
    const bool page = scheme == HtmlScheme::Page;
    const std::string doubleWidth = colourText(colours.doubleWidth);
    const std::string bold = colourText(colours.bold);
    const std::string condensed = colourText(colours.condensed);

    m_head = "<HTML>\r\n<body  bgcolor='" + rgb(colours.background) + "';>\r\n";
    if (page)
        m_head += "<STYLE TYPE  = 'text/css'>\r\nh6{\r\nmargin -Top: '0';\r\nmargin -Bottom: '-7';\r\n}\r\n"
                  "</STYLE>\r\n";
    m_head += "<font face ='Courier New'>\r\n<font size =3> <p style = 'margin-top:0;margin bottom:0; '>\r\n";

    addStep(u" ", "&nbsp;");
    addStep(codes.BBon, "<H2 style = 'margin-top:0;margin bottom:0; " + doubleWidth + (page ? "'>" : "' >"));
    addStep(codes.BBoff, "</H2>");
    addStep(codes.Bon, (page ? "<b style = '" : "<b  style = '") + bold + "'>");
    addStep(codes.Boff, "</b>");
    addStep(codes.Con, (page ? "<h6 style = '" : "<h6 style = 'margin-top:0;margin bottom:0 ; ") + condensed + "'>");
    addStep(codes.Coff, "</h6>");
    addStep(codes.UnLOn, "");
    addStep(codes.UnLoff, "");
    if (page) {
        addStep(codes.C80, "");
        addStep(u"\f", "<p style=page-break-after:always></p>");
    }

    for (size_t index = 0; index < m_steps.size(); ++index) {
        const Step& step = m_steps[index];
        const uint8_t first = byteAt(step.find, 0);
        if (!step.replacement.empty()) {
            m_replacing[first].push_back(index);
            continue;
        }
        m_removals.push_back(index);
        m_startsRemoval[first] = true;
        for (const char byte : step.find)
            m_inRemoval[static_cast<uint8_t>(byte)] = true;
    }
    for (size_t byte = 0; byte < 256; ++byte) {
        const auto& steps = m_replacing[byte];
        if (!steps.empty() && m_steps[steps.front()].find.size() == 1)
            m_direct[byte] = m_steps[steps.front()].replacement;
        m_plain[byte] = steps.empty() && !m_startsRemoval[byte];
    }
    // The file's own markup is escaped before any step sees it.
    for (const auto& [byte, escaped] : {std::pair {'&', "&amp;"}, std::pair {'<', "&lt;"}, std::pair {'>', "&gt;"}}) {
        m_direct[static_cast<uint8_t>(byte)] = escaped;
        m_plain[static_cast<uint8_t>(byte)] = false;
    }
}

void HtmlLineConverter::addStep(std::u16string_view find, std::string replacement)
{
    // Replacing an empty text changes nothing.
    if (find.empty())
        return;
    // A code is one UTF-16 unit per byte.
    m_steps.push_back({std::string(find.begin(), find.end()), std::move(replacement)});
}

std::string_view HtmlLineConverter::tail()
{
    return "</p></font>\r\n</body>\r\n</HTML>\r\n";
}

const HtmlLineConverter::Step* HtmlLineConverter::replacingStepAt(std::string_view line, size_t at) const
{
    for (const size_t index : m_replacing[byteAt(line, at)]) {
        if (line.substr(at).starts_with(m_steps[index].find))
            return &m_steps[index];
    }
    return nullptr;
}

void HtmlLineConverter::append(std::string_view line, std::string& out) const
{
    size_t at = 0;
    while (at < line.size()) {
        size_t end = at;
        while (end < line.size() && m_plain[byteAt(line, end)])
            ++end;
        out.append(line, at, end - at);
        if (end == line.size())
            return;
        at = end;
        const uint8_t byte = byteAt(line, at);
        if (!m_direct[byte].empty()) {
            out += m_direct[byte];
            ++at;
        } else if (const Step* step = replacingStepAt(line, at)) {
            out += step->replacement;
            at += step->find.size();
        } else if (m_startsRemoval[byte]) {
            at = appendRemovals(line, at, out);
        } else {
            out += line[at];
            ++at;
        }
    }
}

size_t HtmlLineConverter::appendRemovals(std::string_view line, size_t at, std::string& out) const
{
    // Removing a code joins its neighbours, and they may form a code that a later
    // removal takes away; so the removals run in their order over the whole stretch of
    // bytes they could touch. No replacing step's match lies inside the stretch, and
    // replacements contain no byte that could continue a code, so this is exact.
    size_t end = at + 1;
    while (end < line.size() && m_inRemoval[byteAt(line, end)] && m_direct[byteAt(line, end)].empty()
           && !replacingStepAt(line, end))
        ++end;
    std::string stretch(line.substr(at, end - at));
    for (const size_t index : m_removals)
        removeAll(stretch, m_steps[index].find);
    out += stretch;
    return end;
}

}  // namespace vm::exporters
