// A settings file as the component reads and rewrites it: one value set with
// writeIniValueAt must be what readIniValueAt then reads, whatever the file held.
//
// Input: the section, the key and the value, each up to an LF, then the file's bytes.
// Names and values with a line end or a "[" cannot round-trip by the format's own rules
// (a "[" ends a section), nor can a value ending in a control character (trimmed at the
// end of the file); such inputs are read only. So are files with a CR or an LF that is
// not part of a CR LF: the writer still takes an LF alone for the start of a line, and
// a CR alone for none, where the reader does the opposite.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/fs/CodePage.h"
#include "platform/store/IniFile.h"
#include "platform/store/IniText.h"

namespace {

using namespace vm;

bool roundTrips(std::u16string_view name)
{
    return name.find_first_of(u"\r\n[") == std::u16string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [sectionBytes, afterSection] = fuzz::splitAtLineFeed(fuzz::bytesOf(data, size));
    const auto [keyBytes, afterKey] = fuzz::splitAtLineFeed(afterSection);
    const auto [valueBytes, fileBytes] = fuzz::splitAtLineFeed(afterKey);
    const auto& codePage = platform::fs::systemCodePage();
    const std::u16string section = codePage.decode(sectionBytes);
    const std::u16string key = codePage.decode(keyBytes);
    const std::u16string value = codePage.decode(valueBytes);
    const std::u16string absent = u"\x01absent";

    const auto file = fuzz::writeScratchFile("settings.ini", fileBytes);
    const std::u16string before = platform::store::readIniValueAt(file, section, key, absent);
    if (before != platform::store::findIniValue(codePage.decode(fileBytes), section, key, absent))
        fuzz::fail("the file and its text read differently");

    if (!roundTrips(section) || !roundTrips(key) || !roundTrips(value) || (!value.empty() && value.back() <= 13))
        return 0;
    platform::store::writeIniValueAt(file, section, key, value);
    const std::u16string after = platform::store::readIniValueAt(file, section, key, absent);
    if (after != value)
        fuzz::fail("a value written is not the value read back", codePage.encode(after));
    return 0;
}
