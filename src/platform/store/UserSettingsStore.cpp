#include "platform/store/UserSettingsStore.h"

#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/store/IniFile.h"

namespace vm::platform::store {

namespace {

bool needsEscape(char16_t c)
{
    return c < u' ' || c == u'%' || c == u'[' || c == u']' || c == u'=';
}

// The platform's store keeps any text, the INI file does not: a "[" in a value would
// end the section for every later key, a line break would split the line, and every
// write trims characters of code 13 or less from the end of the file.
std::u16string escape(std::u16string_view text)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (needsEscape(c)) {
            out += u'%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// A "%" not followed by two hex digits (a file edited by hand) stays as it is.
std::u16string unescape(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char16_t>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::u16string fileNameFor(std::u16string_view appName)
{
    std::u16string name(appName);
    for (auto& c : name) {
        if (c == u'/' || c == u'\\' || c < u' ')
            c = u'_';
    }
    return name + u".ini";
}

}  // namespace

UserSettingsStore::UserSettingsStore(std::u16string appName)
    : m_appName(std::move(appName))
{ }

std::filesystem::path UserSettingsStore::file() const
{
    return platform::fs::root() / "user-settings" / platform::fs::toPath(fileNameFor(m_appName));
}

std::u16string UserSettingsStore::read(
    std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue)
{
    const auto path = file();
    platform::fs::ensureFolder(path.parent_path());
    const std::u16string stored
        = platform::store::readIniValueAt(path, escape(section), escape(key), escape(defaultValue));
    return unescape(stored);
}

void UserSettingsStore::write(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    const auto path = file();
    platform::fs::ensureFolder(path.parent_path());
    platform::store::writeIniValueAt(path, escape(section), escape(key), escape(value));
}

}  // namespace vm::platform::store
