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

constexpr std::array<TableNumber, 6> TableNumbers { {
    { 1, 0, "CP437" },
    { 3, 0, "CP850" },
    { 7, 0, "CP860" },
    { 8, 0, "CP863" },
    { 9, 0, "CP865" },
    { 14, 0, "CP866" },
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
    std::string name = printerName;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.rfind("PC", 0) == 0 ? "CP" + name.substr(2) : name;
}

std::string CharacterTables::codePageOfTable(int d2, int d3)
{
    for (const auto& number : TableNumbers)
        if (number.d2 == d2 && number.d3 == d3)
            return number.codePage;
    return {};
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
