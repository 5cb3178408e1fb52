/*
 * Maps page-setup names to values in the [PageSetup] section of one INI file under the current
 * root, and supplies a per-name default when a value was never written. Each read or write first
 * creates the root folder through preparedFile and then calls the INI routines on the file.
 * readPageSetup reads every value separately and turns the margins and the text size into numbers.
 */
#include "platform/store/PageSetupValues.h"

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/fs/Paths.h"
#include "platform/store/IniFile.h"

namespace vm::platform::store {

using namespace automation;

namespace {

constexpr std::u16string_view Section = u"PageSetup";

// Names are compared without regard to letter case, so "MARGIN_TOP" also gets "0.75"; any name not
// listed gets "", which the reader returns for an absent key.
std::u16string_view defaultOf(std::u16string_view name)
{
    using namespace pagesetup;
    for (auto margin : { MarginTop, MarginBottom, MarginLeft, MarginRight }) {
        if (equalsIgnoreCase(name, margin))
            return u"0.75";
    }
    if (equalsIgnoreCase(name, Header))
        return u"&w&bPage &p of &P";
    if (equalsIgnoreCase(name, Footer))
        return u"&u&b&d";
    if (equalsIgnoreCase(name, TextSize))
        return u"2";
    return u"";
}

// The INI routines create the file but not its folder.
std::filesystem::path preparedFile()
{
    std::filesystem::create_directories(platform::fs::root());
    return pageSetupFile();
}

}  // namespace

std::filesystem::path pageSetupFile()
{
    return platform::fs::root() / "browser-page-setup.ini";
}

std::u16string readPageSetupValue(std::u16string_view name)
{
    // The default depends on the name, so an absent margin key reads as "0.75" and not as "".
    return platform::store::readIniValueAt(preparedFile(), Section, name, defaultOf(name));
}

void writePageSetupValue(std::u16string_view name, std::u16string_view value)
{
    platform::store::writeIniValueAt(preparedFile(), Section, name, value);
}

PageSetup readPageSetup()
{
    using namespace pagesetup;
    PageSetup setup;
    setup.marginTopInches = Val(readPageSetupValue(MarginTop));
    setup.marginBottomInches = Val(readPageSetupValue(MarginBottom));
    setup.marginLeftInches = Val(readPageSetupValue(MarginLeft));
    setup.marginRightInches = Val(readPageSetupValue(MarginRight));
    setup.header = readPageSetupValue(Header);
    setup.footer = readPageSetupValue(Footer);
    const double size = Val(readPageSetupValue(TextSize));
    // A stored "3.7" passes the range test and truncates to 3; "5" or "-1" falls back to 2.
    setup.textSize = size >= 0 && size <= 4 ? static_cast<int>(size) : 2;
    return setup;
}

}  // namespace vm::platform::store
