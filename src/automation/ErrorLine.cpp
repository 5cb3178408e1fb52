/*
 * Builds the error line from the error's number and description, adding the file name when one is
 * set and the description does not already contain it.
 */
#include "automation/ErrorLine.h"

#include "automation/Text.h"

namespace vm::automation {

std::string errorLine(const automation::AutomationError& error)
{
    std::string line = "Error " + std::to_string(error.number()) + ": " + automation::toUtf8(error.description());
    if (!error.fileName().empty() && error.description().find(error.fileName()) == std::u16string::npos)
        line += ": " + automation::toUtf8(error.fileName());
    return line;
}

}  // namespace vm::automation
