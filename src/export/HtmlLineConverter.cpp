#include "export/HtmlLineConverter.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/fs/CodePage.h"
#include "util/Colours.h"
#include "util/HtmlText.h"

namespace vm::exporters {

namespace {

uint8_t byteAt(std::string_view text, size_t at)
{
    return static_cast<uint8_t>(text[at]);
}

std::string hexColour(int32_t colour)
{
    return util::htmlColour(util::RgbR(colour), util::RgbG(colour), util::RgbB(colour));
}

std::string colourText(int32_t colour)
{
    return " color:" + hexColour(colour) + ";";
}

// Removes every occurrence of `find` found by searching on from each removal's place,
// not its start: a code formed by the join starts before that place and stays. One
// pass that copies what is kept, so long runs of codes cost linear time.
void removeAll(std::string& text, std::string_view find)
{
    const std::string_view source = text;
    size_t kept = 0;
    for (size_t at = 0; at < source.size();) {
        if (source.compare(at, find.size(), find) == 0) {
            at += find.size();
            continue;
        }
        text[kept++] = source[at++];
    }
    text.resize(kept);
}

bool startsWithAt(std::string_view text, size_t at, std::string_view code)
{
    // Codes are a few bytes long: comparing them in a loop costs less than calling memcmp.
    if (text.size() - at < code.size())
        return false;
    for (size_t i = 0; i < code.size(); ++i) {
        if (text[at + i] != code[i])
            return false;
    }
    return true;
}

}  // namespace

HtmlLineConverter::HtmlLineConverter(HtmlScheme scheme, const HtmlColours& colours, const util::DOSEFONTcHR& codes)
{
    const bool page = scheme == HtmlScheme::Page;
    const std::string doubleWidth = colourText(colours.doubleWidth);
    const std::string bold = colourText(colours.bold);
    const std::string condensed = colourText(colours.condensed);

    // A line of a print file is a line of the paper: it never wraps, on the screen or in print.
    m_head = "<HTML>\r\n" + std::string(util::HtmlCharsetLine) + "\r\n<body  bgcolor='" + hexColour(colours.background)
        + "'; style='white-space:nowrap'>\r\n";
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
    if (page)
        addStep(codes.C80, "");
    addStep(u"\f", std::string(PageBreak));

    const auto& codePage = platform::fs::systemCodePage();
    for (size_t byte = 0; byte < 256; ++byte)
        m_text[byte] = util::htmlUtf8(std::u16string(1, codePage.toUnit(static_cast<unsigned char>(byte))));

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
    }
    // The file's own markup is escaped before any step sees it.
    for (const auto& [byte, escaped] :
        { std::pair { '&', "&amp;" }, std::pair { '<', "&lt;" }, std::pair { '>', "&gt;" } })
        m_direct[static_cast<uint8_t>(byte)] = escaped;
    for (size_t byte = 0; byte < 256; ++byte) {
        const bool plain = m_replacing[byte].empty() && !m_startsRemoval[byte] && m_direct[byte].empty();
        const std::string& text = plain ? m_text[byte] : m_direct[byte];
        if (text.empty() || text.size() > m_shortText[byte].size())
            continue;
        text.copy(m_shortText[byte].data(), text.size());
        m_shortSize[byte] = static_cast<uint8_t>(text.size());
    }
}

void HtmlLineConverter::addStep(std::u16string_view find, std::string replacement)
{
    // Replacing an empty text changes nothing.
    if (find.empty())
        return;
    // A code is one UTF-16 unit per byte.
    m_steps.push_back({ std::string(find.begin(), find.end()), std::move(replacement) });
}

std::string_view HtmlLineConverter::tail()
{
    return "</p></font>\r\n</body>\r\n</HTML>\r\n";
}

const HtmlLineConverter::Step* HtmlLineConverter::replacingStepAt(std::string_view line, size_t at) const
{
    for (const size_t index : m_replacing[byteAt(line, at)]) {
        if (startsWithAt(line, at, m_steps[index].find))
            return &m_steps[index];
    }
    return nullptr;
}

void HtmlLineConverter::append(std::string_view line, std::string& out) const
{
    OutputBuffer buffer(/*blockBytes=*/256);
    append(line, buffer);
    out += buffer.contents();
}

void HtmlLineConverter::append(std::string_view line, OutputBuffer& out) const
{
    size_t at = 0;
    while (at < line.size()) {
        at = appendShortTexts(line, at, out);
        if (at < line.size())
            at = appendCode(line, at, out);
    }
}

size_t HtmlLineConverter::appendShortTexts(std::string_view line, size_t at, OutputBuffer& out) const
{
    // Most bytes are text or blanks. Each is one table look-up and one fixed-size copy of
    // its padded text, of which its size counts, with the room checked once per run:
    // appending the texts one by one costs several times as much.
    constexpr size_t RunBytes = 4096;
    constexpr size_t MostPerByte = sizeof(m_shortText[0]);
    while (at < line.size()) {
        const size_t runEnd = std::min(line.size(), at + RunBytes);
        char* put = out.reserve((runEnd - at) * MostPerByte);
        for (; at < runEnd; ++at) {
            const uint8_t byte = byteAt(line, at);
            if (m_shortSize[byte] == 0)
                break;
            std::memcpy(put, m_shortText[byte].data(), MostPerByte);
            put += m_shortSize[byte];
        }
        out.advance(put);
        if (at < runEnd)
            break;
    }
    return at;
}

size_t HtmlLineConverter::appendCode(std::string_view line, size_t at, OutputBuffer& out) const
{
    const uint8_t byte = byteAt(line, at);
    if (!m_direct[byte].empty()) {
        out.append(m_direct[byte]);
        return at + 1;
    }
    if (const Step* step = replacingStepAt(line, at)) {
        out.append(step->replacement);
        return at + step->find.size();
    }
    if (m_startsRemoval[byte])
        return appendRemovals(line, at, out);
    out.append(m_text[byte]);
    return at + 1;
}

size_t HtmlLineConverter::appendRemovals(std::string_view line, size_t at, OutputBuffer& out) const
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
    for (const char kept : stretch)
        out.append(m_text[static_cast<uint8_t>(kept)]);
    return end;
}

}  // namespace vm::exporters
