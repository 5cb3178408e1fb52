#include "escp/CharacterTables.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/fs/CodePage.h"

namespace vm::escp {

namespace {

// The ASCII positions an international character set replaces, and each set's
// characters for them, by the set's number in ESC R (64 is the legal set).
constexpr std::array<uint8_t, 12> ReplacedBytes { 0x23, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D,
    0x7E };

struct InternationalSet {
    int number;
    std::u16string_view characters;  // one for each replaced byte
};

constexpr std::array<InternationalSet, 15> InternationalSets { {
    { 0, u"#$@[\\]^`{|}~" },  // USA
    { 1, u"#$à°ç§^`éùè¨" },  // France
    { 2, u"#$§ÄÖÜ^`äöüß" },  // Germany
    { 3, u"£$@[\\]^`{|}~" },  // United Kingdom
    { 4, u"#$@ÆØÅ^`æøå~" },  // Denmark I
    { 5, u"#¤ÉÄÖÅÜéäöåü" },  // Sweden
    { 6, u"#$@°\\é^ùàòèì" },  // Italy
    { 7, u"₧$@¡Ñ¿^`¨ñ}~" },  // Spain I
    { 8, u"#$@[¥]^`{|}~" },  // Japan
    { 9, u"#¤ÉÆØÅÜéæøåü" },  // Norway
    { 10, u"#$ÉÆØÅÜéæøåü" },  // Denmark II
    { 11, u"#$á¡Ñ¿é`íñóú" },  // Spain II
    { 12, u"#$á¡Ñ¿éüíñóú" },  // Latin America
    { 13, u"#$@[₩]^`{|}~" },  // Korea
    { 64, u"#$§°'\"¶`©®†™" },  // Legal
} };

struct TableNumber {
    int d2;
    int d3;
    const char* codePage;
};

// The reference's table numbers whose character sets iconv holds; the others (Katakana,
// Thai, the Hebrew and Bulgarian 7-bit sets, ...) leave the slot as it was.
constexpr std::array<TableNumber, 19> TableNumbers { {
    { 1, 0, "CP437" },
    { 1, 16, "CP737" },  // PC437 Greek
    { 3, 0, "CP850" },
    { 4, 0, "CP851" },
    { 6, 0, "CP855" },
    { 7, 0, "CP860" },
    { 8, 0, "CP863" },
    { 9, 0, "CP865" },
    { 10, 0, "CP852" },
    { 11, 0, "CP857" },
    { 12, 0, "CP862" },
    { 13, 0, "CP864" },
    { 14, 0, "CP866" },
    { 24, 0, "CP861" },
    { 29, 7, "ISO-8859-7" },
    { 29, 16, "ISO-8859-1" },
    { 31, 0, "ISO-8859-9" },
    { 35, 0, "HP-ROMAN8" },
    { 127, 2, "ISO-8859-2" },
} };

std::array<char16_t, 256> tableOf(const std::string& codePage)
{
    const platform::fs::CodePage table(codePage);
    std::array<char16_t, 256> units {};
    for (int byte = 0; byte < 256; ++byte)
        units[static_cast<size_t>(byte)] = table.toUnit(static_cast<unsigned char>(byte));
    return units;
}

}  // namespace

CharacterTables::CharacterTables(const std::string& codePage)
{
    const auto graphic = tableOf(codePage);
    for (int byte = 0; byte < 256; ++byte)  // slot 0: the italic table
        m_slots[0][static_cast<size_t>(byte)] = graphic[static_cast<size_t>(byte & 0x7F)];
    m_slots[1] = graphic;
    m_slots[2] = graphic;
    m_slots[3] = graphic;
    refresh();
}

std::string CharacterTables::iconvName(const std::string& printerName)
{
    std::string name;
    for (const char c : printerName)
        if (!std::isspace(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The number users know a code page by, after whichever prefix they write with it:
    // 437, PC437, CP437, IBM437, CP-437 are one table; 1252, CP1252, WINDOWS-1252 another.
    std::string_view number = name;
    for (const std::string_view prefix : { "WINDOWS", "IBM", "PC", "CP", "MS" })
        if (number.starts_with(prefix)) {
            number.remove_prefix(prefix.size());
            break;
        }
    if (number.starts_with('-') || number.starts_with('_'))
        number.remove_prefix(1);
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(c); }))
        return name;
    return (number.size() == 4 && number.starts_with("125") ? "WINDOWS-" : "CP") + std::string(number);
}

std::string CharacterTables::codePageOfTable(int d2, int d3)
{
    for (const auto& number : TableNumbers)
        if (number.d2 == d2 && number.d3 == d3)
            return number.codePage;
    return {};
}

Glyph CharacterTables::characterOf(uint8_t byte) const
{
    static constexpr std::u16string_view Graphics = u" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    Glyph glyph = m_current[byte];
    const uint8_t low = byte & 0x7F;
    if (m_selected == 0 && byte >= 0x80 && low < 0x20)
        return { Graphics[low], true };  // the italic table mirrors the lower half
    if (byte < 0x20)
        return { Graphics[byte], false };
    if (byte == 0x7F)
        return { u'⌂', false };
    if (glyph.unit < 0x20 || (glyph.unit >= 0x7F && glyph.unit < 0xA0))
        glyph.unit = u' ';
    return glyph;
}

void CharacterTables::select(int slot)
{
    if (slot >= 0 && slot <= 3)
        m_selected = slot;
    else if (slot >= '0' && slot <= '3')
        m_selected = slot - '0';
    refresh();
}

void CharacterTables::assign(int slot, const std::string& codePage)
{
    if (slot >= 1 && slot <= 3)
        m_slots[static_cast<size_t>(slot)] = tableOf(codePage);
    refresh();
}

void CharacterTables::selectInternational(int set)
{
    const auto known = std::find_if(InternationalSets.begin(), InternationalSets.end(),
        [set](const InternationalSet& candidate) { return candidate.number == set; });
    if (known != InternationalSets.end())
        m_international = set;
    refresh();
}

void CharacterTables::setUpperControlsPrintable(bool printable)
{
    m_upperControlsPrintable = printable;
    refresh();
}

void CharacterTables::refresh()
{
    for (int byte = 0; byte < 256; ++byte) {
        Glyph glyph { m_slots[static_cast<size_t>(m_selected)][static_cast<size_t>(byte)],
            m_selected == 0 && byte >= 0x80 };
        const auto replaced = std::find(ReplacedBytes.begin(), ReplacedBytes.end(), byte & 0x7F);
        if (replaced != ReplacedBytes.end() && (byte < 0x80 || m_selected == 0)) {
            for (const auto& set : InternationalSets)
                if (set.number == m_international)
                    glyph.unit = set.characters[static_cast<size_t>(replaced - ReplacedBytes.begin())];
        }
        m_current[static_cast<size_t>(byte)] = glyph;

        // In the italic table 128 to 159 mirror the control codes below 32; a byte a table
        // maps to a control character (the italic DEL, a code page's unused places) prints
        // nothing.
        const bool control = byte < 0x20 || byte == 0x7F
            || (byte >= 0x80 && byte < 0xA0 && (!m_upperControlsPrintable || m_selected == 0));
        m_printable[static_cast<size_t>(byte)]
            = !control && glyph.unit >= 0x20 && (glyph.unit < 0x7F || glyph.unit >= 0xA0);
    }
}

}  // namespace vm::escp
