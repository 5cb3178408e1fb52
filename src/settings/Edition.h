#pragma once

#include <cstdint>
#include <string_view>

namespace vm::settings {

/// The three editions built from the same sources. They differ in their member tables
/// and in a few behaviours named where they apply.
enum class Edition {
    Current,  // "VM003.Class1"
    Intermediate,  // "vm.Class1"
    First,  // "VRepoD.Class1"
};

inline constexpr Edition allEditions[] = { Edition::Current, Edition::Intermediate, Edition::First };

/// The programmatic identifier that creates the edition's class.
constexpr std::u16string_view progId(Edition edition)
{
    switch (edition) {
    case Edition::Current: return u"VM003.Class1";
    case Edition::Intermediate: return u"vm.Class1";
    case Edition::First: return u"VRepoD.Class1";
    }
    return u"VM003.Class1";
}

/// The project (type library) name: the source of the edition's automation errors.
constexpr std::u16string_view projectName(Edition edition)
{
    switch (edition) {
    case Edition::Current: return u"VM003";
    case Edition::Intermediate: return u"vm";
    case Edition::First: return u"VRepoD";
    }
    return u"VM003";
}

/// The component's file name without extension: the application name under which the
/// per-user settings store keeps the edition's values.
constexpr std::u16string_view fileName(Edition edition)
{
    switch (edition) {
    case Edition::Current: return u"Vm003";
    case Edition::Intermediate: return u"Vm";
    case Edition::First: return u"VRepod";
    }
    return u"Vm003";
}

/// The revision number the class reports as `Verson`.
constexpr int16_t revision(Edition edition)
{
    switch (edition) {
    case Edition::Current: return 36;
    case Edition::Intermediate: return 30;
    case Edition::First: return 20;
    }
    return 36;
}

}  // namespace vm::settings
