/*
 * Tests the HTML report members of server::Class1 as a client calls them. It checks which editions
 * offer HTML_Export, HTML_Export_Salary and UniToHex, how UniToHex turns a value into character
 * references, and which arguments the two exports write back. SpoolFixture provides the temporary
 * spool and root. Each export first loads a one-column format through Set_Repot_Format and then
 * writes one record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/Text.h"
#include "browser/FrmBrowser.h"
#include "forms/Application.h"
#include "reports/MemoryRecordset.h"
#include "reports/RecordsetObject.h"
#include "server/Class1.h"
#include "state/ModuleState.h"
#include "support/SpoolFixture.h"

using namespace vm;
using namespace vm::automation;
using settings::Edition;
namespace stdfs = std::filesystem;

namespace {

// One format row: a text column Name, 10 wide, left-aligned in Arial, with no totals, groups or
// bold group rows.
Variant formatRecordset()
{
    return reports::recordsetVariant(
        reports::makeMemoryRecordset({ u"fNM", u"fHeder", u"Sz", u"Dtyp", u"Ali", u"Lt", u"AllPageTot", u"GTot1",
                                         u"GTot2", u"Frmt", u"Spc", u"BoldGroup1", u"BoldGroup2", u"FontNm" },
            { { u"Name", u"Name", int32_t { 10 }, u"T", u"L", u"N", u"N", u"", u"", u"", int32_t { 0 }, u"N", u"N",
                u"Arial" } }));
}

Variant dataRecordset()
{
    return reports::recordsetVariant(reports::makeMemoryRecordset({ u"Name" }, { { u"Asha" } }));
}

void loadFormat(server::Class1& object)
{
    std::vector<Variant> load { formatRecordset() };
    object.invoke(u"Set_Repot_Format", InvokeKind::Method, load);
}

// Calls a member with no arguments and returns the error number it raises, or 0 if none. An
// offered member fails with WrongArgumentCount and an absent one with UnknownMember, so the number
// shows which applies.
int errorOf(server::Class1& object, std::u16string_view member)
{
    std::vector<Variant> none;
    try {
        object.invoke(member, InvokeKind::Method, none);
    } catch (const AutomationError& error) {
        return error.number();
    }
    return 0;
}

}  // namespace

TEST(HtmlReportMembers, OfferedByEdition)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    struct Case {
        Edition edition;
        bool htmlExport;
        bool salary;
    };
    const Case cases[] = {
        { Edition::Current, true, true },
        { Edition::Intermediate, true, false },
        { Edition::First, false, false },
    };
    // Current offers all three members and Intermediate only HTML_Export; UniToHex is offered
    // exactly where the salary report is.
    for (const auto& c : cases) {
        server::Class1 object(c.edition);
        const auto expected = [](bool offered) { return offered ? err::WrongArgumentCount : err::UnknownMember; };
        EXPECT_EQ(errorOf(object, u"HTML_Export"), expected(c.htmlExport)) << int(c.edition);
        EXPECT_EQ(errorOf(object, u"HTML_Export_Salary"), expected(c.salary)) << int(c.edition);
        EXPECT_EQ(errorOf(object, u"UniToHex"), expected(c.salary)) << int(c.edition);
    }
}

TEST(HtmlReportMembers, UniToHexTakesAnyValueAsText)
{
    server::Class1 object(Edition::Current);
    struct Case {
        Variant source;
        std::u16string_view references;
    };
    // Each character becomes a decimal reference such as &#97; for "a". A number is turned into
    // its text first, so 12 gives the references for "1" and "2".
    const Case cases[] = { { Variant(u"abc"), u"&#97;&#98;&#99;" }, { Variant(int32_t { 12 }), u"&#49;&#50;" } };
    for (const auto& c : cases) {
        std::vector<Variant> args { c.source };
        EXPECT_EQ(object.invoke(u"UniToHex", InvokeKind::Method, args), Variant(std::u16string(c.references)));
    }
}

TEST(HtmlReportMembers, HtmlExportWritesBackTheOrientationAndOpensThePreview)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    // Resets module state so that BrowserPath can only come from this export.
    state::moduleState() = {};
    server::Class1 object(Edition::Current);
    loadFormat(object);
    const stdfs::path file = spool.root() / "report.html";
    // Index 7 is the serial number and index 16 the orientation asked for. Both are checked after
    // the call.
    std::vector<Variant> args { dataRecordset(), fromUtf8(file.string()), u"T", u"", u"", u"", u"", int32_t { 5 },
        uint8_t { 1 }, uint8_t { 0 }, u"", u"", u"", u"", u"", 0.0F, u"L" };
    object.invoke(u"HTML_Export", InvokeKind::Method, args);
    EXPECT_TRUE(stdfs::exists(file));
    EXPECT_EQ(args[16], Variant(u"L")) << "A4 portrait is used across";
    EXPECT_EQ(args[7], Variant(int32_t { 5 })) << "the serial number is the caller's";
    EXPECT_EQ(state::moduleState().BrowserPath, fromUtf8(file.string()));
    // The export leaves a browser form loaded on the file. Unloading and collecting it keeps later
    // tests from finding this form.
    const auto window = browser::FrmBrowser::loaded();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->orientation(), u"L");
    window->unload();
    forms::Application::current().collect();
}

TEST(HtmlReportMembers, HtmlExportSalaryTakesItsTwentyNineArguments)
{
    test::SpoolFixture spool(std::vector<std::string> {});
    server::Class1 object(Edition::Current);
    loadFormat(object);
    const stdfs::path file = spool.root() / "salary.html";
    std::vector<Variant> args { dataRecordset(), fromUtf8(file.string()), u"T", u"", u"", u"", u"", int32_t { 1 },
        u"Arial", 8.0, uint8_t { 0 }, uint8_t { 1 }, u"", u"", u"", u"", u"", 0.0F, u"X", u"&nbsp;", int16_t { 0 },
        int16_t { 0 }, uint8_t { 0 }, uint8_t { 0 }, uint8_t { 0 }, int16_t { 0 }, int16_t { 0 }, int16_t { 0 },
        int16_t { 0 }, int16_t { 0 } };
    // args[18] is the orientation, which is written back as "P". The &nbsp; at index 19 follows
    // serial number 1 in the row cell that is checked below.
    ASSERT_EQ(args.size(), 30u);
    object.invoke(u"HTML_Export_Salary", InvokeKind::Method, args);
    EXPECT_EQ(args[18], Variant(u"P"));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream html;
    html << in.rdbuf();
    EXPECT_NE(html.str().find("<td align='right'><Q class=srno>  1&nbsp;</td>"), std::string::npos);
    EXPECT_TRUE(forms::Application::current().forms().empty()) << "no preview asked for";
}
