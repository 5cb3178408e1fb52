/*
 * Tests the Text_Rpt member as reached through server::Class1's invoke dispatcher. The tests cover
 * which editions offer it and whether it writes the same groups.prn as the direct call. They also
 * check that it writes the next serial number back into its serial argument, and that preview 1
 * opens one report window and records the path and feature flags in module state. Set_Repot_Format
 * must be invoked with the format recordset before Text_Rpt, so textReportCall always does both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/Text.h"
#include "forms/Application.h"
#include "reports/CsvRecordset.h"
#include "reports/RecordsetObject.h"
#include "server/Class1.h"
#include "state/ModuleState.h"
#include "support/TempRoot.h"
#include "util/ErrorMatchers.h"

using namespace vm;
using namespace vm::automation;
using settings::Edition;
namespace stdfs = std::filesystem;

namespace {

std::string readFile(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Opens a CSV file from the text-report test data and wraps it as a Variant, so it can pass
// through invoke as an argument.
Variant csv(const char* name)
{
    return reports::recordsetVariant(
        reports::openCsvRecordset(fromUtf8(std::string(VM003_TEST_DATA) + "/text-report/" + name)));
}

// Loads the group format and calls Text_Rpt with the group data through the dispatcher.
std::vector<Variant> textReportCall(
    server::Class1& object, const stdfs::path& file, Variant data, int32_t srno, uint8_t preview)
{
    std::vector<Variant> load { csv("groups-format.csv") };
    object.invoke(u"Set_Repot_Format", InvokeKind::Method, load);
    // Argument order: data, file, five titles (only the first two filled), 60 lines, serial, pitch
    // 96, preview. Index 8 is the serial. invoke writes it back into args, which is why args is
    // returned.
    std::vector<Variant> args { std::move(data), fromUtf8(file.string()), u"REGION SALES", u"2024", u"", u"", u"",
        uint8_t { 60 }, srno, uint8_t { 96 }, preview };
    object.invoke(u"Text_Rpt", InvokeKind::Method, args);
    return args;
}

}  // namespace

TEST(TextReportMember, OfferedByTheEditionsWithRecordsetReports)
{
    test::TempRoot root;
    for (auto [edition, offered] : { std::pair { Edition::Current, true }, std::pair { Edition::Intermediate, true },
             std::pair { Edition::First, false } }) {
        server::Class1 object(edition);
        std::vector<Variant> none;
        try {
            object.invoke(u"Text_Rpt", InvokeKind::Method, none);
            ADD_FAILURE() << "a call without arguments went through";
        } catch (const AutomationError& error) {
            // With no arguments, an edition that offers the member rejects the count, while
            // Edition::First does not know the member at all.
            EXPECT_EQ(error.number(), offered ? err::WrongArgumentCount : err::UnknownMember) << int(edition);
        }
    }
}

TEST(TextReportMember, WritesTheFileAndGivesBackTheNextSerialNumber)
{
    test::TempRoot root;
    server::Class1 object(Edition::Intermediate);
    const stdfs::path file = root.path() / "groups.prn";
    auto args = textReportCall(object, file, csv("groups-data.csv"), 0, 0);
    EXPECT_EQ(readFile(file), readFile(stdfs::path(VM003_TEST_DATA) / "text-report" / "groups.prn"));
    // A serial of 0 leaves numbering off and comes back unchanged.
    EXPECT_EQ(args[8], Variant(int32_t { 0 }));

    args = textReportCall(object, file, csv("groups-data.csv"), 41, 0);
    // From 41, the four data records are numbered 41 to 44, and 45 is handed back.
    EXPECT_EQ(args[8], Variant(int32_t { 45 }));
    EXPECT_TRUE(forms::Application::current().forms().empty()) << "no preview asked for";
}

TEST(TextReportMember, Preview1OpensTheReportWindowOnTheFile)
{
    test::TempRoot root;
    // Clears module state so that ReportPath and Features reflect only this call.
    state::moduleState() = {};
    server::Class1 object(Edition::Current);
    const stdfs::path file = root.path() / "groups.prn";
    textReportCall(object, file, csv("groups-data.csv"), 0, 1);
    auto& application = forms::Application::current();
    ASSERT_EQ(application.forms().size(), 1u);
    EXPECT_EQ(state::moduleState().ReportPath, fromUtf8(file.string()));
    const auto& f = state::moduleState().Features;
    // For Edition::Current, all seven feature flags come back as 1.
    EXPECT_EQ((std::vector<int> { f.Cont, f.Edit, f.Search, f.Import, f.Export, f.Color, f.Print }),
        (std::vector<int> { 1, 1, 1, 1, 1, 1, 1 }));
    // Unloads and collects the window so later tests start with no forms.
    application.forms()[0].form->unload();
    application.collect();
}

TEST(TextReportMember, NoWindowWhenTheGroupFieldIsMissing)
{
    test::TempRoot root;
    server::Class1 object(Edition::Current);
    const stdfs::path file = root.path() / "none.prn";
    // The data has no group field, so even with preview 1 no file is written and no window opens.
    textReportCall(object, file, csv("items-no-groups.csv"), 0, 1);
    EXPECT_FALSE(stdfs::exists(file));
    EXPECT_TRUE(forms::Application::current().forms().empty());
}
