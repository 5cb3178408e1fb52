/*
 * Tests expandHeaderFooter, which turns a header or footer code into left, centre and right text,
 * and printedAddress, which shortens the page location for printing.
 */
#include <gtest/gtest.h>

#include "automation/Text.h"
#include "browser/HeaderFooter.h"

namespace vm::browser {
namespace {

TEST(HeaderFooter, CodesExpandIntoTheirPlaces)
{
    PageContext context;
    context.windowTitle = u"Sales";
    context.url = u"file:///r/sales.html";
    context.shortDate = u"05/03/2024";
    context.page = 2;
    context.pageCount = 7;
    struct Case {
        std::u16string_view code;
        HeaderFooterText text;
    };
    // &b moves to the next section; &w, &u, &d, &p and &P insert title, URL, short date, page and
    // page count; && is a literal &; an unknown code such as &q and a trailing lone & yield
    // nothing; an empty code gives three empty parts.
    const Case cases[] = {
        { u"&b Page &p of &P", { u"", u" Page 2 of 7", u"" } },
        { u"&u&b&d", { u"file:///r/sales.html", u"05/03/2024", u"" } },
        { u"&w&bPage &p of &P", { u"Sales", u"Page 2 of 7", u"" } },
        { u"left&bcentre&bright", { u"left", u"centre", u"right" } },
        { u"Tom && Jerry", { u"Tom & Jerry", u"", u"" } },
        { u"&q&p&", { u"2", u"", u"" } },
        { u"", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandHeaderFooter(c.code, context), c.text) << automation::toUtf8(c.code);
}

// The default footer's &u printed the page's whole local path, folders and all.
TEST(HeaderFooter, PrintedAddressNamesALocalFileByItsNameAlone)
{
    struct Case {
        std::u16string_view location;
        std::u16string_view printed;
    };
    // Local paths with either separator, with or without a drive, keep only their last segment;
    // file: URLs, scheme in any case, are percent-decoded as UTF-8 (%C3%A9 becomes é) with a bare
    // % kept, while web URLs and bare names print whole.
    const Case cases[] = {
        { u"/home/anna/accounts/bill.html", u"bill.html" },
        { u"c:\\htmlexp.html", u"htmlexp.html" },
        { u"C:\\Reports\\May/sales.html", u"sales.html" },
        { u"file:///home/anna/my%20bill%C3%A9.html", u"my bill\u00e9.html" },
        { u"FILE:///tmp/100%25.html", u"100%.html" },
        { u"file:///tmp/50%.html", u"50%.html" },
        { u"bill.html", u"bill.html" },
        { u"https://example.com/r/sales.html?q=1", u"https://example.com/r/sales.html?q=1" },
        { u"", u"" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(printedAddress(c.location), c.printed) << automation::toUtf8(c.location);
}

}  // namespace
}  // namespace vm::browser
