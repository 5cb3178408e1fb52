#include "server/ObjectFactory.h"

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "server/Class1.h"

namespace vm::server {

using namespace automation;

std::optional<settings::Edition> editionForProgId(std::u16string_view progId)
{
    for (auto edition : settings::allEditions) {
        if (equalsIgnoreCase(progId, settings::progId(edition)))
            return edition;
    }
    return std::nullopt;
}

std::shared_ptr<Object> createObject(std::u16string_view progId, std::optional<settings::Edition> only)
{
    const auto edition = editionForProgId(progId);
    if (!edition || (only && *only != *edition))
        throw AutomationError(err::CannotCreateObject);
    return std::make_shared<Class1>(*edition);
}

}  // namespace vm::server
