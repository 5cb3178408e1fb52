#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "automation/Object.h"
#include "settings/Edition.h"

namespace vm::server {

/// The edition a ProgID names (compared without regard to case), if any.
std::optional<settings::Edition> editionForProgId(std::u16string_view progId);

/// Creates the class a ProgID names; 429 for a ProgID this component does not serve.
/// `only`, when given, restricts creation to that edition (a shared library serves
/// its own edition alone).
std::shared_ptr<automation::Object> createObject(
    std::u16string_view progId, std::optional<settings::Edition> only = std::nullopt);

}  // namespace vm::server
