#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vm::automation {

class Object;
class Variant;

/// The value types of an automation variant.
enum class VarType {
    Empty,
    Null,
    Boolean,
    Byte,
    Integer,  // 16-bit
    Long,  // 32-bit
    Single,
    Double,
    Currency,  // 64-bit, four implied decimals
    Date,  // days since 1899-12-30, time as the fraction
    String,
    Object,
    Array,
    Missing,  // an optional argument left out
};

/// Currency: the value times 10 000, as the platform stores it.
struct Currency {
    int64_t scaled = 0;
    friend bool operator==(Currency, Currency) = default;
};

/// Date: the platform's serial date (whole days since 1899-12-30; the fraction is the
/// time of day, taken as positive even for dates before 1899-12-30).
struct Date {
    double serial = 0;
    friend bool operator==(Date, Date) = default;
};

/// An array of variants with its lower bound. Variants copy arrays by value; the
/// storage is shared until one copy is changed.
struct SafeArray {
    int32_t lbound = 0;
    std::vector<Variant> items;

    int32_t ubound() const;
    bool hasIndex(int64_t index) const { return index >= lbound && index <= ubound(); }
    const Variant& at(int64_t index) const;  // error 9 outside the bounds
};

/// An automation variant. Strings are UTF-16; objects are shared references.
class Variant {
public:
    Variant() = default;
    Variant(bool v)
        : m_value(v)
    { }
    Variant(uint8_t v)
        : m_value(v)
    { }
    Variant(int16_t v)
        : m_value(v)
    { }
    Variant(int32_t v)
        : m_value(v)
    { }
    Variant(float v)
        : m_value(v)
    { }
    Variant(double v)
        : m_value(v)
    { }
    Variant(Currency v)
        : m_value(v)
    { }
    Variant(Date v)
        : m_value(v)
    { }
    Variant(std::u16string v)
        : m_value(std::move(v))
    { }
    Variant(std::u16string_view v)
        : m_value(std::u16string(v))
    { }
    Variant(const char16_t* v)
        : m_value(std::u16string(v))
    { }
    Variant(std::shared_ptr<Object> v)
        : m_value(std::move(v))
    { }
    Variant(SafeArray v)
        : m_value(std::make_shared<const SafeArray>(std::move(v)))
    { }
    Variant(const char*) = delete;  // would silently become a Boolean

    static Variant null();
    static Variant missing();

    VarType type() const;
    bool isEmpty() const { return type() == VarType::Empty; }
    bool isNull() const { return type() == VarType::Null; }
    bool isMissing() const { return type() == VarType::Missing; }
    bool isString() const { return type() == VarType::String; }
    bool isObject() const { return type() == VarType::Object; }
    bool isArray() const { return type() == VarType::Array; }
    /// Boolean, Byte, Integer, Long, Single, Double, Currency or Date.
    bool isNumeric() const;

    // Direct access to the stored value; the type must match (asserted).
    bool boolean() const { return std::get<bool>(m_value); }
    uint8_t byte() const { return std::get<uint8_t>(m_value); }
    int16_t integer() const { return std::get<int16_t>(m_value); }
    int32_t longValue() const { return std::get<int32_t>(m_value); }
    float single() const { return std::get<float>(m_value); }
    double doubleValue() const { return std::get<double>(m_value); }
    Currency currency() const { return std::get<Currency>(m_value); }
    Date date() const { return std::get<Date>(m_value); }
    const std::u16string& string() const { return std::get<std::u16string>(m_value); }
    const std::shared_ptr<Object>& object() const { return std::get<std::shared_ptr<Object>>(m_value); }
    const SafeArray& array() const { return *std::get<std::shared_ptr<const SafeArray>>(m_value); }

    /// Same type and same value (objects: same instance). Not the platform's comparison;
    /// see compareVariants for that.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    struct NullTag {
        friend bool operator==(NullTag, NullTag) = default;
    };
    struct MissingTag {
        friend bool operator==(MissingTag, MissingTag) = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, uint8_t, int16_t, int32_t, float, double, Currency,
        Date, std::u16string, std::shared_ptr<Object>, std::shared_ptr<const SafeArray>, MissingTag>;
    Storage m_value;
};

// Defined once Variant is complete: clang instantiates the vector's constexpr size()
// where it is used.
inline int32_t SafeArray::ubound() const
{
    return lbound + static_cast<int32_t>(items.size()) - 1;
}

/// The platform's name of a type ("Integer", "String", ...), as TypeName gives it.
const char* typeName(VarType type);

}  // namespace vm::automation
