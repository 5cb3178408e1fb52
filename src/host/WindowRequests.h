#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/JsonValues.h"

// The host protocol's requests on windows: list them, read and assign properties,
// raise events, click and type as a person would, read a rich-text model, move the
// virtual clock, queue dialog answers, list what was shown, close a window.
namespace vm::host {

/// Handles a window request; nothing when `op` is not one of them. Throws
/// AutomationError for a request that names no window or control.
std::optional<nlohmann::ordered_json> handleWindowRequest(
    const std::string& op, const nlohmann::json& request, const ObjectToId& objectId, const IdToObject& objectById);

}  // namespace vm::host
