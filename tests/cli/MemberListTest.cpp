#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/MemberList.h"

namespace {

std::string listing(const char* progId, vm::cli::MemberListFormat format, int expectedExit = 0)
{
    std::ostringstream out, err;
    EXPECT_EQ(vm::cli::runMemberList(progId, format, out, err), expectedExit) << progId;
    return out.str() + err.str();
}

}  // namespace

TEST(MemberList, PrintsEachEditionsDeclarationsOneALine)
{
    struct Case {
        const char* progId;
        const char* line;
        bool present;
    };
    const Case cases[] = {
        { "VM003.Class1", "Function NumToText(ByVal Num As Double) As String\n", true },
        { "VRepoD.Class1", "Function NumToText(ByRef Num As Double) As String\n", true },
        { "VM003.Class1", "Property Set scr1(ByRef Value As Object)\n", true },
        { "vm.Class1", "scr1", false },
        { "VM003.Class1", "Function MaximumValue(ByRef Val() As Variant) As Double\n", true },
        { "VM003.Class1",
            "Sub PreviewReportWindows(ByRef Path1 As String, Optional ByRef PL1 As String, "
            "Optional ByRef RPrint As Byte = 1)\n",
            true },
        { "VM003.Class1", "Optional ByVal Only As Boolean = True, Optional ByVal Lakh As String = \"Lakh\"", true },
        { "vm.Class1", "AmountInWords", false },
        { "vrepod.class1", "Sub StickerPrint()\n", true },
    };
    for (const auto& c : cases) {
        const auto text = listing(c.progId, vm::cli::MemberListFormat::Text);
        EXPECT_EQ(text.find(c.line) != std::string::npos, c.present) << c.progId << ": " << c.line;
    }
}

TEST(MemberList, GivesTheSameMembersAsATableAndAsData)
{
    const auto text = listing("VM003.Class1", vm::cli::MemberListFormat::Text);
    const auto lines = std::count(text.begin(), text.end(), '\n');
    const auto markdown = listing("VM003.Class1", vm::cli::MemberListFormat::Markdown);
    EXPECT_EQ(std::count(markdown.begin(), markdown.end(), '\n'), lines + 2);  // heading and rule
    EXPECT_NE(markdown.find("| `TxtL` | `Function TxtL(ByVal DispField As String, ByRef sp1 As Integer) As String` |"),
        std::string::npos);

    const auto data = nlohmann::json::parse(listing("VM003.Class1", vm::cli::MemberListFormat::Json));
    EXPECT_EQ(data["progid"], "VM003.Class1");
    EXPECT_EQ(data["members"].size(), static_cast<size_t>(lines));
    for (const auto& member : data["members"]) {
        if (member["name"] != "AmountInWords")
            continue;
        const auto& rupees = member["params"][1];
        EXPECT_EQ(rupees["name"], "Rupees");
        EXPECT_EQ(rupees["by"], "value");
        EXPECT_EQ(rupees["optional"], true);
        EXPECT_EQ(rupees["default"], "\"Rupees\"");
        EXPECT_EQ(member["result"], "String");
    }
}

TEST(MemberList, RefusesAProgIdNoEditionHas)
{
    EXPECT_EQ(listing("Nobody.Class1", vm::cli::MemberListFormat::Text, 1),
        "Error 429: ActiveX component can't create object\n");
}
