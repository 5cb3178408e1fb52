#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vm::escp {

/// The character a byte prints as, and whether it prints italic (the italic table prints
/// bytes 128 to 255 as italic versions of 0 to 127).
struct Glyph {
    char16_t unit = 0;
    bool italic = false;
};

/// The printer's character tables: four table slots (ESC ( t assigns code pages to
/// them, ESC t selects one; slot 0 holds the italic table, slots 1 to 3 a graphic code
/// page, by default the one the printer is set to), and the international character set
/// of ESC R, which replaces twelve ASCII characters.
class CharacterTables {
public:
    /// `codePage`: an iconv name of a single-byte DOS or Windows code page ("CP437",
    /// "CP850", "WINDOWS-1252", ...). Throws std::runtime_error for one iconv lacks.
    explicit CharacterTables(const std::string& codePage);

    /// A code page as users write it ("437", "PC437", "cp437", "IBM437"; "1252",
    /// "cp1252", "windows-1252") as iconv names it ("CP437", "WINDOWS-1252"); other names
    /// ("ISO-8859-2") as they are, in capitals.
    static std::string iconvName(const std::string& printerName);

    /// The code pages ESC ( t can assign, by the printer's table numbers; "" when the
    /// pair names none of them.
    static std::string codePageOfTable(int d2, int d3);

    void select(int slot);  // ESC t
    void assign(int slot, const std::string& codePage);  // ESC ( t
    void selectInternational(int set);  // ESC R
    /// Bytes 128 to 159 print as characters (ESC 6) or are control codes (ESC 7).
    void setUpperControlsPrintable(bool printable);
    /// Whether the byte prints a character: not a control code, nor a byte the table maps
    /// to a control character.
    bool printable(uint8_t byte) const { return m_printable[byte]; }

    Glyph glyph(uint8_t byte) const { return m_current[byte]; }
    /// The character a byte prints as when it is printed as data (ESC ( ^), control codes
    /// included: below 32 and 127 the PC tables' graphic characters (☺, ♥, →, ⌂, ...),
    /// a space where the table has no character.
    Glyph characterOf(uint8_t byte) const;

private:
    void refresh();  // the bytes' glyphs in the tables now chosen

    std::array<std::array<char16_t, 256>, 4> m_slots {};
    int m_selected = 1;
    int m_international = 0;
    bool m_upperControlsPrintable = true;
    std::array<Glyph, 256> m_current {};
    std::array<bool, 256> m_printable {};
};

}  // namespace vm::escp
