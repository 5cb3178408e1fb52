/*
 * Turns a CSV file into an in-memory recordset. The bytes are decoded to UTF-16 and split by
 * parseCsv. The first record becomes the field names, and each later record becomes a row of typed
 * values. Decoding prefers UTF-8 and falls back to the system code page. Typing tries Null, then
 * number, then date before leaving text.
 */
#include "reports/CsvRecordset.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "reports/CsvText.h"
#include "reports/DateText.h"
#include "reports/MemoryRecordset.h"

namespace vm::reports {

using automation::Variant;

namespace {

bool isValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes C0, C1 and F5 to FF are rejected outright. Later checks reject overlong
        // forms, surrogates and values above U+10FFFF, e.g. E0 80 80 decodes to 0, below the 0x800
        // a three-byte form needs.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::u16string decodeText(std::string_view bytes)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(byteOrderMark))
        return automation::fromUtf8(bytes.substr(byteOrderMark.size()));
    if (isValidUtf8(bytes))
        return automation::fromUtf8(bytes);
    // Text that fails the check is read in the system code page, so a lone byte such as E9 still
    // decodes instead of failing.
    return platform::fs::systemCodePage().decode(bytes);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal number as CSV writers put it, or nothing for any other text.
std::optional<Variant> parseNumber(std::u16string_view text)
{
    std::string ascii;
    for (const char16_t c : text) {
        // Any non-ASCII character, full-width digits included, makes the text non-numeric.
        if (c > 0x7F)
            return std::nullopt;
        ascii += static_cast<char>(c);
    }
    const size_t n = ascii.size();
    size_t i = 0;
    auto skipDigits = [&] {
        const size_t start = i;
        while (i < n && isDigit(ascii[i]))
            ++i;
        return i - start;
    };
    if (i < n && (ascii[i] == '+' || ascii[i] == '-'))
        ++i;
    const size_t integerStart = i;
    const size_t integerDigits = skipDigits();
    size_t fractionDigits = 0;
    const bool point = i < n && ascii[i] == '.';
    if (point) {
        ++i;
        fractionDigits = skipDigits();
    }
    // A lone sign or point has no digits and stays text; ".5" and "5." are accepted.
    if (integerDigits + fractionDigits == 0)
        return std::nullopt;
    const bool exponent = i < n && (ascii[i] == 'e' || ascii[i] == 'E');
    if (exponent) {
        ++i;
        if (i < n && (ascii[i] == '+' || ascii[i] == '-'))
            ++i;
        // An exponent needs at least one digit, so "1e" stays text.
        if (skipDigits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    const bool whole = !point && !exponent;
    // The leading-zero test looks past the sign, so "-07" stays text too, while "0", "0.7" and
    // "07.5" are numbers.
    if (whole && integerDigits > 1 && ascii[integerStart] == '0')
        return std::nullopt;  // a code such as "007"

    // from_chars takes no leading "+" and does not depend on the locale.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double number = 0;
    const auto [end, error] = std::from_chars(first, ascii.data() + n, number);
    // Out-of-range values such as "1e999" fail here and remain text.
    if (error != std::errc() || end != ascii.data() + n || !std::isfinite(number))
        return std::nullopt;
    // Only whole texts become Long: "1e3" is the Double 1000, and "2147483648" is a Double because
    // it exceeds 32 bits.
    if (whole && number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(number));
    return Variant(number);
}

Variant typedValue(const CsvField& field)
{
    // The order of checks matters. A quoted field skips typing entirely, and a text such as
    // "12-03" fails as a number before it is tried as a date.
    if (field.quoted)
        return field.text;
    if (field.text.empty())
        return Variant::null();
    if (auto number = parseNumber(field.text))
        return *number;
    if (auto date = parseIsoDate(field.text))
        return *date;
    return field.text;
}

}  // namespace

std::shared_ptr<Recordset> openCsvRecordset(std::u16string_view path)
{
    const auto records = parseCsv(decodeText(platform::fs::readBytes(platform::fs::mapPath(path))));
    // An empty or blank-only file gives a recordset with no fields and no rows.
    if (records.empty())
        return makeMemoryRecordset({}, {});
    std::vector<std::u16string> fields;
    // Header texts become field names as written, quoted or not.
    for (const auto& field : records.front().fields)
        fields.push_back(field.text);
    std::vector<std::vector<Variant>> rows;
    rows.reserve(records.size() - 1);
    for (size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        if (record.fields.size() != fields.size()) {
            throw automation::AutomationError(automation::err::InvalidProcedureCall,
                u"CSV line " + automation::ascii(std::to_string(record.line)) + u": "
                    + automation::ascii(std::to_string(record.fields.size())) + u" fields, the first line has "
                    + automation::ascii(std::to_string(fields.size())));
        }
        std::vector<Variant> row;
        row.reserve(fields.size());
        for (const auto& field : record.fields)
            row.push_back(typedValue(field));
        rows.push_back(std::move(row));
    }
    return makeMemoryRecordset(std::move(fields), std::move(rows));
}

}  // namespace vm::reports
