#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "automation/Variant.h"

// Variants in the host protocol's JSON form: typed values {"t": TYPE, "v": VALUE} in
// both directions, and the plain-JSON shorthand in requests.
namespace vm::host {

/// Registers an object with the session and gives its id; the same object keeps its id.
using ObjectToId = std::function<int64_t(const std::shared_ptr<automation::Object>&)>;
/// The object an id names; throws AutomationError when there is none.
using IdToObject = std::function<std::shared_ptr<automation::Object>(int64_t)>;

/// A typed value for a response (keys in the protocol's order).
nlohmann::ordered_json toJson(const automation::Variant& value, const ObjectToId& objectId);

/// A request value: typed or shorthand. Throws AutomationError (5) with a description
/// for a value that is not well formed.
automation::Variant fromJson(const nlohmann::json& value, const IdToObject& objectById);

/// UTF-16 text as the UTF-8 of a JSON string (control characters are escaped by the writer).
std::string jsonString(const std::u16string& text);

}  // namespace vm::host
