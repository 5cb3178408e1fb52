#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation/Variant.h"

namespace vm::automation {

/// How a member is reached: called, read, assigned a value, or assigned an object.
enum class InvokeKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

/// An object that hosts call late-bound, by member name. `args` holds the arguments in
/// order; for a property assignment the value is the last one. By-reference arguments
/// are written back into `args`. Errors are thrown as AutomationError.
class Object {
public:
    virtual ~Object() = default;

    /// The class name, as the platform's TypeName gives it.
    virtual std::u16string className() const = 0;
    virtual Variant invoke(std::u16string_view member, InvokeKind kind, std::vector<Variant>& args) = 0;

    /// The default member (read with an empty name), which a conversion of the object to
    /// a plain value uses.
    Variant defaultValue();

    /// Convenience for late-bound calls from our own code.
    Variant get(std::u16string_view member);
    void put(std::u16string_view member, Variant value);
    Variant call(std::u16string_view member, std::vector<Variant> args = {});
};

}  // namespace vm::automation
