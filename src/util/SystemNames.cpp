#include "util/SystemNames.h"

#include <string>

#include "automation/Text.h"
#include "platform/fs/Files.h"

namespace vm::util {

std::u16string cleanSystemName(std::u16string_view raw)
{
    // NULs go first, so a blank that stood before the terminator is trimmed as well.
    std::u16string name(raw);
    std::erase(name, u'\0');
    return std::u16string(automation::trim(name));
}

std::u16string Get_CoputerName()
{
    return cleanSystemName(platform::fs::computerName());
}

std::u16string Get_UserName()
{
    return cleanSystemName(platform::fs::userName());
}

}  // namespace vm::util
