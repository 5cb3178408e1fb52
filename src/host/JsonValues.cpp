#include "host/JsonValues.h"

#include <cmath>
#include <cstdio>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "reports/CsvRecordset.h"
#include "reports/MemoryRecordset.h"
#include "reports/RecordsetObject.h"
#include "reports/SqliteRecordset.h"

namespace vm::host {

using namespace automation;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

[[noreturn]] void badValue(const std::string& why)
{
    throw AutomationError(err::InvalidProcedureCall, fromUtf8("Invalid value: " + why));
}

std::string dateText(Date date)
{
    const DateParts p = splitDate(date);
    char buffer[32];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buffer;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// "YYYY-MM-DD" with an optional " HH:MM:SS"; every field inside its range, nothing after.
Date parseDateText(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%n %2d:%2d:%2d%n", &y, &mo, &d, &used, &h, &mi, &s, &used);
    const bool shapeOk = (fields == 3 || fields == 6) && static_cast<size_t>(used) == text.size();
    if (!shapeOk)
        badValue("a Date is written \"YYYY-MM-DD HH:MM:SS\", not \"" + text + "\"");
    const bool inRange = y >= 100 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, mo) && h >= 0
        && h <= 23 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
    if (!inRange)
        badValue("\"" + text + "\" is not a date between 0100-01-01 and 9999-12-31");
    return makeDate(y, mo, d, h, mi, s);
}

// JSON has no form for infinity or NaN (the parser refuses 1e400 too).
double finiteNumber(double number)
{
    if (!std::isfinite(number))
        throw AutomationError(err::Overflow);
    return number;
}

std::u16string textOf(const json& value, const char* name)
{
    if (!value.contains(name) || !value[name].is_string())
        badValue(std::string("a recordset needs \"") + name + "\" as text");
    return fromUtf8(value[name].get<std::string>());
}

// {"fields": [...], "rows": [[...], ...]}, {"sqlite": PATH, "sql": QUERY} or {"csv": PATH}.
Variant recordsetFromJson(const json& value, const IdToObject& objectById)
{
    if (value.contains("sqlite"))
        return reports::recordsetVariant(reports::openSqliteRecordset(textOf(value, "sqlite"), textOf(value, "sql")));
    if (value.contains("csv"))
        return reports::recordsetVariant(reports::openCsvRecordset(textOf(value, "csv")));
    if (!value.contains("fields") || !value["fields"].is_array())
        badValue("a recordset needs \"fields\", \"sqlite\" or \"csv\"");
    std::vector<std::u16string> fields;
    for (const auto& field : value["fields"]) {
        if (!field.is_string())
            badValue("field names are text");
        fields.push_back(fromUtf8(field.get<std::string>()));
    }
    std::vector<std::vector<Variant>> rows;
    if (value.contains("rows")) {
        if (!value["rows"].is_array())
            badValue("\"rows\" is a list of lists");
        for (const auto& row : value["rows"]) {
            if (!row.is_array())
                badValue("each row is a list");
            std::vector<Variant> values;
            for (const auto& item : row)
                values.push_back(fromJson(item, objectById));
            rows.push_back(std::move(values));
        }
    }
    return reports::recordsetVariant(reports::makeMemoryRecordset(std::move(fields), std::move(rows)));
}

ordered_json typed(const char* type, ordered_json value)
{
    return ordered_json { { "t", type }, { "v", std::move(value) } };
}

int64_t integerOf(const json& value, int64_t low, int64_t high, const char* type)
{
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(high))
        throw AutomationError(err::Overflow);
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < low || number > high)
            throw AutomationError(err::Overflow);
        return number;
    }
    if (!value.is_number_float() || std::trunc(value.get<double>()) != value.get<double>())
        badValue(std::string(type) + " needs a whole number");
    // Compared as a double: converting an out-of-range double to an integer is undefined.
    const double number = value.get<double>();
    if (number < static_cast<double>(low) || number > static_cast<double>(high))
        throw AutomationError(err::Overflow);
    return static_cast<int64_t>(number);
}

Variant fromTyped(const json& value, const IdToObject& objectById)
{
    const std::string type = value.at("t").get<std::string>();
    if (type == "Empty")
        return Variant();
    if (type == "Null")
        return Variant::null();
    if (type == "Missing")
        return Variant::missing();
    if (type == "Recordset")
        return recordsetFromJson(value, objectById);
    if (!value.contains("v"))
        badValue("a " + type + " needs \"v\"");
    const json& v = value["v"];
    if (type == "Boolean") {
        if (!v.is_boolean())
            badValue("a Boolean is true or false");
        return v.get<bool>();
    }
    if (type == "Byte")
        return static_cast<uint8_t>(integerOf(v, 0, 255, "Byte"));
    if (type == "Integer")
        return static_cast<int16_t>(integerOf(v, -32768, 32767, "Integer"));
    if (type == "Long")
        return static_cast<int32_t>(integerOf(v, INT32_MIN, INT32_MAX, "Long"));
    if (type == "Single" || type == "Double" || type == "Currency") {
        if (!v.is_number())
            badValue(type + " needs a number");
        const double number = v.get<double>();
        if (type == "Single")
            return CSng(number);
        if (type == "Currency")
            return CCur(number);
        return number;
    }
    if (type == "Date") {
        if (!v.is_string())
            badValue("a Date is written as text");
        return parseDateText(v.get<std::string>());
    }
    if (type == "String") {
        if (!v.is_string())
            badValue("a String needs text");
        return fromUtf8(v.get<std::string>());
    }
    if (type == "Object") {
        if (!v.is_number_integer())
            badValue("an Object is named by its id");
        return objectById(v.get<int64_t>());
    }
    if (type == "Array") {
        if (!v.is_array())
            badValue("an Array needs a list");
        SafeArray array;
        if (value.contains("lbound"))
            array.lbound = static_cast<int32_t>(integerOf(value["lbound"], INT32_MIN, INT32_MAX, "lbound"));
        for (const auto& item : v)
            array.items.push_back(fromJson(item, objectById));
        return array;
    }
    badValue("unknown type \"" + type + "\"");
}

}  // namespace

std::string jsonString(const std::u16string& text)
{
    return toUtf8(text);
}

ordered_json toJson(const Variant& value, const ObjectToId& objectId)
{
    switch (value.type()) {
    case VarType::Empty: return ordered_json { { "t", "Empty" } };
    case VarType::Null: return ordered_json { { "t", "Null" } };
    case VarType::Missing: return ordered_json { { "t", "Missing" } };
    case VarType::Boolean: return typed("Boolean", value.boolean());
    case VarType::Byte: return typed("Byte", value.byte());
    case VarType::Integer: return typed("Integer", value.integer());
    case VarType::Long: return typed("Long", value.longValue());
    case VarType::Single: return typed("Single", finiteNumber(value.single()));
    case VarType::Double: return typed("Double", finiteNumber(value.doubleValue()));
    case VarType::Currency: return typed("Currency", static_cast<double>(value.currency().scaled) / 10000.0);
    case VarType::Date: return typed("Date", dateText(value.date()));
    case VarType::String: return typed("String", jsonString(value.string()));
    case VarType::Object:
        if (!value.object())
            return typed("Object", nullptr);
        return typed("Object", objectId(value.object()));
    case VarType::Array: {
        ordered_json items = ordered_json::array();
        for (const auto& item : value.array().items)
            items.push_back(toJson(item, objectId));
        ordered_json array = typed("Array", std::move(items));
        array["lbound"] = value.array().lbound;
        return array;
    }
    }
    return ordered_json { { "t", "Empty" } };
}

Variant fromJson(const json& value, const IdToObject& objectById)
{
    switch (value.type()) {
    case json::value_t::null: return Variant::null();
    case json::value_t::boolean: return value.get<bool>();
    case json::value_t::number_unsigned:
        if (value.get<uint64_t>() > INT32_MAX)
            return static_cast<double>(value.get<uint64_t>());  // too large for a Long: still the number
        return static_cast<int32_t>(value.get<uint64_t>());
    case json::value_t::number_integer: {
        const auto number = value.get<int64_t>();
        if (number < INT32_MIN || number > INT32_MAX)
            return static_cast<double>(number);
        return static_cast<int32_t>(number);
    }
    case json::value_t::number_float: return value.get<double>();
    case json::value_t::string: return fromUtf8(value.get<std::string>());
    case json::value_t::array: {
        SafeArray array;
        for (const auto& item : value)
            array.items.push_back(fromJson(item, objectById));
        return array;
    }
    case json::value_t::object:
        if (!value.contains("t") || !value["t"].is_string())
            badValue("an object value needs \"t\"");
        return fromTyped(value, objectById);
    default: badValue("unsupported JSON value");
    }
}

}  // namespace vm::host
