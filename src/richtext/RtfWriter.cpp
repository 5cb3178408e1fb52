#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/fs/CodePage.h"
#include "richtext/Rtf.h"

namespace vm::richtext {

namespace {

// The Windows code page number for \ansicpg: the digits the code page's name ends in.
std::string codePageNumber(const std::string& name)
{
    size_t first = name.size();
    while (first > 0 && std::isdigit(static_cast<unsigned char>(name[first - 1])))
        --first;
    return first == name.size() ? std::string("1252") : name.substr(first);
}

long halfPoints(double size)
{
    return std::max(1L, std::lround(size * 2));
}

void appendHex(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

void appendUnit(std::string& out, char16_t unit, const platform::fs::CodePage& codePage)
{
    switch (unit) {
    case u'\\': out += "\\\\"; return;
    case u'{': out += "\\{"; return;
    case u'}': out += "\\}"; return;
    case u'\t': out += "\\tab "; return;
    default: break;
    }
    if (unit >= 0x20 && unit < 0x7F) {
        out += static_cast<char>(unit);
        return;
    }
    const auto byte = static_cast<unsigned char>(codePage.toByte(unit));
    if (codePage.toUnit(byte) == unit) {
        appendHex(out, byte);
        return;
    }
    out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
}

}  // namespace

std::string writeRtf(std::u16string_view text, const std::vector<Run>& runs)
{
    const auto& codePage = platform::fs::systemCodePage();
    std::vector<int32_t> colors;
    for (const Run& run : runs) {
        const int32_t color = run.format.color & 0xFFFFFF;
        if (std::find(colors.begin(), colors.end(), color) == colors.end())
            colors.push_back(color);
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg" + codePageNumber(codePage.name())
        + "\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}\r\n{\\colortbl ;";
    for (const int32_t color : colors) {
        out += "\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) + "\\blue"
            + std::to_string((color >> 16) & 0xFF) + ";";
    }
    out += "}\r\n\\viewkind4\\uc1\\pard\\f0";
    out.reserve(out.size() + text.size() + runs.size() * 16);

    const CharFormat* previous = nullptr;
    for (const Run& run : runs) {
        const CharFormat& f = run.format;
        const size_t before = out.size();
        // Every attribute is written for the first run, so the reader's defaults never matter.
        if (!previous || (previous->color & 0xFFFFFF) != (f.color & 0xFFFFFF)) {
            const auto index = std::find(colors.begin(), colors.end(), f.color & 0xFFFFFF) - colors.begin();
            out += "\\cf" + std::to_string(index + 1);
        }
        if (!previous || previous->bold != f.bold)
            out += f.bold ? "\\b" : "\\b0";
        if (!previous || previous->underline != f.underline)
            out += f.underline ? "\\ul" : "\\ulnone";
        if (!previous || halfPoints(previous->size) != halfPoints(f.size))
            out += "\\fs" + std::to_string(halfPoints(f.size));
        if (out.size() != before)
            out += ' ';
        previous = &f;

        const size_t end = static_cast<size_t>(run.start) + static_cast<size_t>(run.length);
        for (size_t i = static_cast<size_t>(run.start); i < end; ++i) {
            // A CR LF split between two runs is written as two characters, keeping each run's text.
            if (text[i] == u'\r' && i + 1 < end && text[i + 1] == u'\n') {
                out += "\\par\r\n";
                ++i;
                continue;
            }
            appendUnit(out, text[i], codePage);
        }
    }
    out += "}\r\n";
    return out;
}

}  // namespace vm::richtext
