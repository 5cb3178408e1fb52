#include "automation/AutomationError.h"

#include "automation/Text.h"

namespace vm::automation {

std::u16string_view errorText(int number)
{
    switch (number) {
    case 3: return u"Return without GoSub";
    case 5: return u"Invalid procedure call or argument";
    case 6: return u"Overflow";
    case 7: return u"Out of memory";
    case 9: return u"Subscript out of range";
    case 11: return u"Division by zero";
    case 13: return u"Type mismatch";
    case 52: return u"Bad file name or number";
    case 53: return u"File not found";
    case 54: return u"Bad file mode";
    case 55: return u"File already open";
    case 57: return u"Device I/O error";
    case 58: return u"File already exists";
    case 61: return u"Disk full";
    case 62: return u"Input past end of file";
    case 67: return u"Too many files";
    case 68: return u"Device unavailable";
    case 70: return u"Permission denied";
    case 71: return u"Disk not ready";
    case 75: return u"Path/File access error";
    case 76: return u"Path not found";
    case 91: return u"Object variable or With block variable not set";
    case 94: return u"Invalid use of Null";
    case 340: return u"Control array element doesn't exist";
    case 380: return u"Invalid property value";
    case 383: return u"Property is read-only";
    case 424: return u"Object required";
    case 429: return u"ActiveX component can't create object";
    case 438: return u"Object doesn't support this property or method";
    case 440: return u"Automation error";
    case 449: return u"Argument not optional";
    case 450: return u"Wrong number of arguments or invalid property assignment";
    case 451: return u"Property let procedure not defined and property get procedure did not return an object";
    case 482: return u"Printer error";
    case 730: return u"Control not found";
    default: return u"Application-defined or object-defined error";
    }
}

AutomationError::AutomationError(int number, std::u16string description, std::u16string source)
    : std::runtime_error(toUtf8(description.empty() ? std::u16string(errorText(number)) : description))
    , m_number(number)
    , m_description(description.empty() ? std::u16string(errorText(number)) : std::move(description))
    , m_source(std::move(source))
{ }

void raise(int number)
{
    throw AutomationError(number);
}

}  // namespace vm::automation
