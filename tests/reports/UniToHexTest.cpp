#include "reports/UniToHex.h"

#include <gtest/gtest.h>

namespace vm::reports {
namespace {

TEST(UniToHex, EveryUnitBecomesASignedDecimalReference)
{
    struct Case {
        std::u16string_view text;
        std::u16string_view references;
    };
    const Case cases[] = {
        { u"", u"" }, { u"abc", u"&#97;&#98;&#99;" }, { u"ab", u"&#97;&#98;" }, { u"<&>", u"&#60;&#38;&#62;" },
        { u"\u0A95", u"&#2709;" },  // Gujarati KA
        { u"\u7FFF", u"&#32767;" }, { u"\u8000", u"&#-32768;" }, { u"\uFFFF", u"&#-1;" },
        { u"\U0001F600", u"&#-10179;&#-8704;" },  // a surrogate pair, unit by unit
    };
    for (const auto& c : cases)
        EXPECT_EQ(UniToHex(c.text), c.references);
}

}  // namespace
}  // namespace vm::reports
