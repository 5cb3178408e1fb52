#include "util/FileNames.h"

#include <ctime>
#include <string>

#include "automation/Text.h"

namespace vm::util {

std::u16string ParseFileName(std::u16string_view PstrFileIn, uint8_t NoExtention)
{
    // Hosts hand in DOS paths as well as our own, so both separators end a folder.
    const size_t separator = PstrFileIn.find_last_of(u"/\\");
    std::u16string_view name = separator == std::u16string_view::npos ? PstrFileIn : PstrFileIn.substr(separator + 1);
    if (NoExtention == 1)
        name = name.substr(0, name.find(u'.'));
    return std::u16string(name);
}

std::u16string UNIQFile(const automation::DateParts& moment)
{
    const std::string name = std::to_string(moment.day) + std::to_string(moment.month) + std::to_string(moment.year)
        + std::to_string(moment.hour) + std::to_string(moment.minute) + std::to_string(moment.second) + ".zip";
    return automation::ascii(name);
}

std::u16string UNIQFile()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    return UNIQFile({ .year = local.tm_year + 1900,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hour = local.tm_hour,
        .minute = local.tm_min,
        .second = local.tm_sec });
}

}  // namespace vm::util
