#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vm::platform::fs {

/// A single-byte code page: each byte of a file is one UTF-16 unit of a string, so
/// positions in text count one unit per byte. Characters the code page lacks are
/// written as "?".
class CodePage {
public:
    /// Builds the tables with iconv; throws std::runtime_error when the name is not a
    /// single-byte code page iconv knows.
    explicit CodePage(const std::string& name);

    const std::string& name() const { return m_name; }
    std::u16string decode(std::string_view bytes) const;
    std::string encode(std::u16string_view text) const;
    char16_t toUnit(unsigned char byte) const { return m_toUnit[byte]; }
    /// The byte for a unit, or '?' when the code page has none.
    char toByte(char16_t unit) const;

private:
    std::string m_name;
    std::array<char16_t, 256> m_toUnit {};
    std::vector<unsigned char> m_fromUnit;  // indexed by unit; 0 = not present (except NUL)
};

/// The system's code page: VM003_CODEPAGE, else Windows-1252. Built once per process; a
/// name that is not a single-byte code page iconv knows raises AutomationError 5 naming
/// the variable and code pages that work, at every use.
const CodePage& systemCodePage();

/// Why the system's code page cannot be used (UTF-8, for messages); nothing when it can.
std::optional<std::string> systemCodePageProblem();

}  // namespace vm::platform::fs
