#include "platform/store/IniFile.h"

#include "platform/fs/CodePage.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/store/IniText.h"

namespace vm::platform::store {

namespace fs = platform::fs;

namespace {

// Reading creates a missing file as well, and clears read-only, so that a host can
// count on the file being there and writable after any access.
std::u16string loadText(const std::filesystem::path& file)
{
    fs::ensureFile(file);
    return fs::systemCodePage().decode(fs::readBytes(file));
}

}  // namespace

std::u16string readIniValueAt(const std::filesystem::path& file, std::u16string_view section, std::u16string_view key,
    std::u16string_view defaultValue)
{
    return findIniValue(loadText(file), section, key, defaultValue);
}

void writeIniValueAt(
    const std::filesystem::path& file, std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    const std::u16string text = withIniValue(loadText(file), section, key, value);
    fs::writeBytesAtomically(file, fs::systemCodePage().encode(text));
}

std::u16string ReadIniValue(
    std::u16string_view iniPath, std::u16string_view KEY, std::u16string_view Variable, std::u16string_view DefultVal)
{
    return readIniValueAt(fs::mapPath(iniPath), KEY, Variable, DefultVal);
}

void WriteIniValue(std::u16string_view iniPath, std::u16string_view PutKey, std::u16string_view PutVariable,
    std::u16string_view PutValue)
{
    writeIniValueAt(fs::mapPath(iniPath), PutKey, PutVariable, PutValue);
}

}  // namespace vm::platform::store
