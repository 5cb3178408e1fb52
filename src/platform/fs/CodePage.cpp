#include "platform/fs/CodePage.h"

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <stdexcept>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/Environment.h"

namespace vm::platform::fs {

CodePage::CodePage(const std::string& name)
    : m_name(name)
    , m_fromUnit(0x10000, 0)
{
    iconv_t cd = iconv_open("UTF-16LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("unknown code page: " + name);
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A lone byte that starts a longer sequence means the code page is multi-byte,
        // where positions could no longer count one unit per byte.
        if (rc == static_cast<size_t>(-1) && errno == EINVAL) {
            iconv_close(cd);
            throw std::runtime_error("not a single-byte code page: " + name);
        }
        char16_t unit = static_cast<char16_t>(b);  // bytes the code page leaves undefined map to themselves
        if (rc != static_cast<size_t>(-1) && sizeof out - outLeft == 2)
            unit
                = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
        m_toUnit[b] = unit;
    }
    iconv_close(cd);
    for (int b = 255; b >= 0; --b)
        m_fromUnit[m_toUnit[b]] = static_cast<unsigned char>(b);
}

char CodePage::toByte(char16_t unit) const
{
    const unsigned char b = m_fromUnit[unit];
    if (b == 0 && unit != 0)
        return '?';
    return static_cast<char>(b);
}

std::u16string CodePage::decode(std::string_view bytes) const
{
    std::u16string text(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        text[i] = m_toUnit[static_cast<unsigned char>(bytes[i])];
    return text;
}

std::string CodePage::encode(std::u16string_view text) const
{
    std::string bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = toByte(text[i]);
    return bytes;
}

const CodePage& systemCodePage()
{
    // A name that cannot be used throws out of the initialisation, so every use raises the
    // same error and none is ever served a wrong table.
    static const CodePage codePage = [] {
        const std::string chosen = environment::codePage().value_or("WINDOWS-1252");
        try {
            return CodePage(chosen);
        } catch (const std::runtime_error& error) {
            throw automation::AutomationError(automation::err::InvalidProcedureCall,
                automation::fromUtf8("VM003_CODEPAGE=" + chosen + " cannot be used (" + error.what()
                    + "); name a single-byte code page iconv knows, such as WINDOWS-1252, CP437, CP850, CP852, "
                      "CP866 or ISO-8859-1"));
        }
    }();
    return codePage;
}

std::optional<std::string> systemCodePageProblem()
{
    try {
        systemCodePage();
    } catch (const automation::AutomationError& error) {
        return automation::toUtf8(error.description());
    }
    return std::nullopt;
}

}  // namespace vm::platform::fs
