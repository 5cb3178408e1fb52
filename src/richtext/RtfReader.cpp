#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/fs/CodePage.h"
#include "richtext/Rtf.h"

namespace vm::richtext {

namespace {

enum class Destination { Text, ColorTable, Skip };

struct GroupState {
    int32_t colorIndex = 0;
    bool bold = false;
    bool underline = false;
    double size = 0;
    Destination destination = Destination::Text;
    int32_t fallbackLength = 1;  // \ucN
};

// Destinations whose contents are not document text.
constexpr std::array<std::string_view, 27> skippedDestinations = {
    "fonttbl",
    "stylesheet",
    "info",
    "pict",
    "object",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "listtable",
    "listoverridetable",
    "revtbl",
    "rsidtbl",
    "generator",
    "xmlnstbl",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "fldinst",
    "filetbl",
    "pgdsctbl",
};

// Deeper groups no longer save formats: enough for any real document, and a file of
// braces cannot make the reader hold a state per byte.
constexpr size_t maxDepth = 1000;
constexpr int32_t maxHalfPoints = 3276;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    Reader(std::string_view rtf, const CharFormat& plain)
        : m_in(rtf)
        , m_codePage(platform::fs::systemCodePage())
        , m_plain(plain)
    {
        m_state.size = plain.size;
    }

    StyledText read()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{': openGroup(); break;
            case '}': closeGroup(); break;
            case '\\': control(); break;
            case '\r':
            case '\n': break;
            default: character(m_codePage.toUnit(static_cast<unsigned char>(c))); break;
            }
        }
        return std::move(m_out);
    }

private:
    void openGroup()
    {
        m_fallbackLeft = 0;
        if (m_stack.size() < maxDepth)
            m_stack.push_back(m_state);
        else
            ++m_excessDepth;
    }

    void closeGroup()
    {
        m_fallbackLeft = 0;
        if (m_excessDepth > 0) {
            --m_excessDepth;
        } else if (!m_stack.empty()) {
            m_state = m_stack.back();
            m_stack.pop_back();
        }
    }

    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c) {
        case '\\':
        case '{':
        case '}': character(static_cast<char16_t>(c)); break;
        case '\'': hexEscape(); break;
        case '*': m_state.destination = Destination::Skip; break;
        case '~': character(0xA0); break;
        case '_': character(u'-'); break;
        case '\r':
        case '\n': word("par", std::nullopt); break;
        default: break;
        }
    }

    void hexEscape()
    {
        if (m_pos + 2 > m_in.size())
            return;
        const int high = hexValue(m_in[m_pos]);
        const int low = hexValue(m_in[m_pos + 1]);
        if (high < 0 || low < 0)
            return;
        m_pos += 2;
        character(m_codePage.toUnit(static_cast<unsigned char>(high * 16 + low)));
    }

    void controlWord()
    {
        const size_t nameStart = m_pos;
        while (m_pos < m_in.size() && std::isalpha(static_cast<unsigned char>(m_in[m_pos])))
            ++m_pos;
        const std::string_view name = m_in.substr(nameStart, m_pos - nameStart);
        std::optional<int32_t> parameter;
        const bool negative = m_pos + 1 < m_in.size() && m_in[m_pos] == '-'
            && std::isdigit(static_cast<unsigned char>(m_in[m_pos + 1]));
        if (negative)
            ++m_pos;
        if (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
            int64_t value = 0;
            while (m_pos < m_in.size() && std::isdigit(static_cast<unsigned char>(m_in[m_pos]))) {
                value = std::min<int64_t>(value * 10 + (m_in[m_pos] - '0'), INT32_MAX);
                ++m_pos;
            }
            parameter = static_cast<int32_t>(negative ? -value : value);
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        word(name, parameter);
    }

    void word(std::string_view name, std::optional<int32_t> parameter)
    {
        if (name == "bin") {
            m_pos += std::min<size_t>(static_cast<size_t>(std::max(parameter.value_or(0), 0)), m_in.size() - m_pos);
            return;
        }
        if (std::find(skippedDestinations.begin(), skippedDestinations.end(), name) != skippedDestinations.end()) {
            m_state.destination = Destination::Skip;
            return;
        }
        if (name == "colortbl") {
            m_state.destination = Destination::ColorTable;
            m_red = m_green = m_blue = -1;
            return;
        }
        if (m_state.destination == Destination::Skip)
            return;
        if (m_state.destination == Destination::ColorTable) {
            const int component = std::clamp(parameter.value_or(0), 0, 255);
            if (name == "red")
                m_red = component;
            else if (name == "green")
                m_green = component;
            else if (name == "blue")
                m_blue = component;
            return;
        }
        m_fallbackLeft = 0;
        const bool on = !parameter || *parameter != 0;
        if (name == "par" || name == "line") {
            append(u'\r');
            append(u'\n');
        } else if (name == "page") {
            append(u'\f');
        } else if (name == "tab") {
            append(u'\t');
        } else if (name == "cf") {
            m_state.colorIndex = parameter.value_or(0);
        } else if (name == "b") {
            m_state.bold = on;
        } else if (name == "ul") {
            m_state.underline = on;
        } else if (name == "ulnone") {
            m_state.underline = false;
        } else if (name == "fs") {
            const int32_t halfPoints = parameter.value_or(0);
            m_state.size = halfPoints <= 0 ? m_plain.size : std::min(halfPoints, maxHalfPoints) / 2.0;
        } else if (name == "plain") {
            m_state.colorIndex = 0;
            m_state.bold = false;
            m_state.underline = false;
            m_state.size = m_plain.size;
        } else if (name == "u" && parameter) {
            append(static_cast<char16_t>(*parameter & 0xFFFF));
            m_fallbackLeft = m_state.fallbackLength;
        } else if (name == "uc") {
            m_state.fallbackLength = std::clamp(parameter.value_or(1), 0, 16);
        }
    }

    void character(char16_t unit)
    {
        if (m_state.destination == Destination::Skip)
            return;
        if (m_state.destination == Destination::ColorTable) {
            if (unit == u';')
                endColor();
            return;
        }
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        append(unit);
    }

    void endColor()
    {
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.push_back(std::nullopt);
        else
            m_colors.push_back(std::max(m_red, 0) + 256 * std::max(m_green, 0) + 65536 * std::max(m_blue, 0));
        m_red = m_green = m_blue = -1;
    }

    void append(char16_t unit)
    {
        CharFormat format { m_plain.color, m_state.bold, m_state.underline, m_state.size };
        const auto index = static_cast<size_t>(m_state.colorIndex);
        if (index < m_colors.size() && m_colors[index])
            format.color = *m_colors[index];
        auto& runs = m_out.runs;
        if (!runs.empty() && runs.back().format == format)
            ++runs.back().length;
        else
            runs.push_back({ static_cast<int32_t>(m_out.text.size()), 1, format });
        m_out.text.push_back(unit);
    }

    std::string_view m_in;
    size_t m_pos = 0;
    const platform::fs::CodePage& m_codePage;
    CharFormat m_plain;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    size_t m_excessDepth = 0;
    std::vector<std::optional<int32_t>> m_colors;
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    int32_t m_fallbackLeft = 0;
    StyledText m_out;
};

}  // namespace

StyledText readRtf(std::string_view rtf, const CharFormat& plain)
{
    return Reader(rtf, plain).read();
}

}  // namespace vm::richtext
