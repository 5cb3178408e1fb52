#pragma once

#include <QString>

#include <string>
#include <string_view>

// Automation strings and Qt strings are both UTF-16: the units pass across unchanged.
namespace vm::frontend::qt {

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

}  // namespace vm::frontend::qt
