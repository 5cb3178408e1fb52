#include <gtest/gtest.h>
#include <sstream>

#include "cli/CallCommand.h"
#include "support/TempRoot.h"

TEST(CallCommand, PrintsResultOrError)
{
    vm::test::TempRoot root;
    struct Case {
        const char* progId;
        const char* member;
        std::vector<std::string> args;
        int exitCode;
        const char* out;
        const char* err;
    };
    const Case cases[] = {
        { "VM003.Class1", "NumToText", { "100" }, 0, "One Hundred  Only\n", "" },
        { "VM003.Class1", "TxtR", { "\"7\"", "3" }, 0, "  7\n", "" },
        { "VM003.Class1", "TxtR", { "seven", "6" }, 0, " seven\n", "" },
        { "VM003.Class1", "MaximumValue", { "[3, 9, 4]" }, 0, "9\n", "" },
        { "VM003.Class1", "round_curr", { "0" }, 0, "\n", "" },
        { "VM003.Class1", "MonName", { "13" }, 1, "", "Error 94: Invalid use of Null\n" },
        { "VRepoD.Class1", "Guid_comp1", { "ACME" }, 1, "",
            "Error 438: Object doesn't support this property or method\n" },
        { "Nobody.Class1", "MonName", { "1" }, 1, "", "Error 429: ActiveX component can't create object\n" },
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(vm::cli::runCall(c.progId, c.member, c.args, out, err), c.exitCode) << c.member;
        EXPECT_EQ(out.str(), c.out) << c.member;
        EXPECT_EQ(err.str(), c.err) << c.member;
    }
}

// 30,000 nested arrays overflowed the stack of the recursive conversion.
TEST(CallCommand, ADeeplyNestedArgumentIsRefused)
{
    vm::test::TempRoot root;
    const std::string deep = std::string(30000, '[') + std::string(30000, ']');
    std::ostringstream out, err;
    EXPECT_EQ(vm::cli::runCall("VM003.Class1", "MaximumValue", { deep }, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Error 5: The argument's values nest deeper than 64 levels\n");
}
