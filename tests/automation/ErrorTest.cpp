/*
 * Checks errorText's table of standard messages and the AutomationError exception built on it. An
 * error carries a number, a description and a source. An empty description falls back to
 * errorText. what() returns the description as UTF-8. setSource can add a source after
 * construction, and raise throws with only the number.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace vm::automation {
namespace {

TEST(AutomationErrors, StandardTexts)
{
    struct Case {
        int number;
        const char16_t* text;
    };
    // Numbers outside the table, including 0, negatives and unlisted positives, all give the
    // generic application-defined text.
    const Case cases[] = {
        { err::InvalidProcedureCall, u"Invalid procedure call or argument" },
        { err::Overflow, u"Overflow" },
        { err::SubscriptOutOfRange, u"Subscript out of range" },
        { err::DivisionByZero, u"Division by zero" },
        { err::TypeMismatch, u"Type mismatch" },
        { err::BadFileNameOrNumber, u"Bad file name or number" },
        { err::FileNotFound, u"File not found" },
        { err::DeviceIoError, u"Device I/O error" },
        { err::DiskFull, u"Disk full" },
        { err::PermissionDenied, u"Permission denied" },
        { err::PathFileAccessError, u"Path/File access error" },
        { err::PathNotFound, u"Path not found" },
        { err::ObjectNotSet, u"Object variable or With block variable not set" },
        { err::InvalidUseOfNull, u"Invalid use of Null" },
        { err::ObjectRequired, u"Object required" },
        { err::CannotCreateObject, u"ActiveX component can't create object" },
        { err::UnknownMember, u"Object doesn't support this property or method" },
        { err::AutomationFailure, u"Automation error" },
        { err::ArgumentNotOptional, u"Argument not optional" },
        { err::WrongArgumentCount, u"Wrong number of arguments or invalid property assignment" },
        { 0, u"Application-defined or object-defined error" },
        { 1234, u"Application-defined or object-defined error" },
        { -1, u"Application-defined or object-defined error" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(c.number), c.text) << c.number;
}

TEST(AutomationErrors, DescriptionDefaultsToTheStandardText)
{
    struct Case {
        int number;
        std::u16string description, source;
        std::u16string expectedDescription;
        std::string what;
    };
    // A given description is kept as is, and what() returns it UTF-8 encoded, so the non-ASCII
    // letter becomes a multibyte sequence. Number 5000 is not in the table and falls back to the
    // generic text.
    const Case cases[] = {
        { err::Overflow, u"", u"", u"Overflow", "Overflow" },
        { err::FileNotFound, u"Datei fehlt: \u00E4.prn", u"VM003", u"Datei fehlt: \u00E4.prn",
            "Datei fehlt: \xC3\xA4.prn" },
        { 5000, u"", u"vm", u"Application-defined or object-defined error",
            "Application-defined or object-defined error" },
    };
    for (const auto& c : cases) {
        const AutomationError error(c.number, c.description, c.source);
        EXPECT_EQ(error.number(), c.number);
        EXPECT_EQ(error.description(), c.expectedDescription) << c.number;
        EXPECT_EQ(error.source(), c.source) << c.number;
        EXPECT_EQ(std::string(error.what()), c.what) << c.number;
    }
}

TEST(AutomationErrors, SourceCanBeFilledInLater)
{
    // Built from the number alone, so the description comes from the table and the source starts
    // empty.
    AutomationError error(err::TypeMismatch);
    error.setSource(u"VRepoD");
    EXPECT_EQ(error.source(), u"VRepoD");
    EXPECT_EQ(error.description(), u"Type mismatch");
}

TEST(AutomationErrors, RaiseThrowsTheNumberWithItsText)
{
    try {
        // FAIL is reached only if raise returns instead of throwing.
        raise(err::SubscriptOutOfRange);
        FAIL() << "raise returned";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), err::SubscriptOutOfRange);
        EXPECT_EQ(error.description(), u"Subscript out of range");
        EXPECT_TRUE(error.source().empty());
    }
}

}  // namespace
}  // namespace vm::automation
