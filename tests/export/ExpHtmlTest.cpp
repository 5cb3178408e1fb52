/*
 * Drives the HTML export three ways: through the automation object created by prog ID and its
 * expHTml method, through expHTml_1 and expHTml called directly, and through writeHtmlView. Output
 * is compared with stored HTML files or fragments. The headless UI records the message boxes each
 * call shows, so each test first empties it with takeShown. DOS paths are resolved under the
 * temporary root, with drive C as its c folder.
 */
#include <gtest/gtest.h>

#include "ExportTestSupport.h"
#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "export/ExpHtml.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"
#include "settings/ReportViewKeys.h"
#include "settings/ViewerSettings.h"
#include "support/TempRoot.h"

namespace {

using namespace vm;
using automation::InvokeKind;
using automation::Variant;
using platform::ui::ShownItem;
using test::exportData;
using test::readFile;
using test::writeFile;

std::u16string text(const std::filesystem::path& path)
{
    // The export takes paths as UTF-16 strings, and this converts them from the path's UTF-8 form.
    return automation::fromUtf8(path.string());
}

void expectExportComplete(const std::vector<ShownItem>& shown, settings::Edition edition)
{
    // A successful export shows exactly one message box: " Export Complete " with its spaces, an
    // OK button, and the edition's project name as title.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownItem::Kind::MessageBox);
    EXPECT_EQ(shown[0].prompt, u" Export Complete ");
    EXPECT_EQ(shown[0].buttons, platform::ui::msgbox::OkOnly);
    EXPECT_EQ(shown[0].title, settings::projectName(edition));
}

void callExpHTml(automation::Object& object, std::u16string TxtFile, std::u16string NewHtmlFile)
{
    std::vector<Variant> args { Variant(std::move(TxtFile)), Variant(std::move(NewHtmlFile)) };
    // The call goes by method name through invoke, with both paths as Variant strings, as an
    // automation client makes it.
    object.invoke(u"expHTml", InvokeKind::Method, args);
}

TEST(ExpHtml, ClassConvertsWithDefaultColoursInEveryEdition)
{
    // Every edition's class is expected to produce the same conversion, with default colours
    // giving the plain scheme's file.
    for (const auto edition : settings::allEditions) {
        test::TempRoot root;
        auto& desktop = platform::ui::headlessUi();
        desktop.takeShown();
        auto object = server::createObject(settings::progId(edition));
        const auto output = root.path() / "report.html";
        callExpHTml(*object, text(exportData("all-codes.prn")), text(output));
        EXPECT_EQ(readFile(output), readFile(exportData("all-codes.plain.html")))
            << automation::toUtf8(settings::progId(edition));
        expectExportComplete(desktop.takeShown(), edition);
    }
}

TEST(ExpHtml, ClassTakesTheStoredColoursOnAWhitePage)
{
    for (const auto edition : settings::allEditions) {
        test::TempRoot root;
        auto object = server::createObject(settings::progId(edition));
        const auto store = settings::makeViewerSettingsStore(edition);
        // Colours are stored as decimal text whose low byte is red: 255 comes out as #ff0000,
        // 32768 as #008000 and 16711680 as #0000ff. The stored background 0 is not used, and the
        // body stays #ffffff.
        settings::writeReportView(*store, settings::reportview::BBold, u"255");
        settings::writeReportView(*store, settings::reportview::Bold, u"32768");
        settings::writeReportView(*store, settings::reportview::cond, u"16711680");
        settings::writeReportView(*store, settings::reportview::RepotBackColor, u"0");
        const auto input = root.path() / "in.prn";
        writeFile(input,
            "\x0e\x1b\x45\x1b\x47"
            "D\x14\x1b\x46\x1b\x48\x1b\x45"
            "B\x1b\x46\x0f"
            "C\x12");
        const auto output = root.path() / "out.html";
        callExpHTml(*object, text(input), text(output));
        const std::string html = readFile(output);
        EXPECT_NE(html.find("<body  bgcolor='#ffffff'; style='white-space:nowrap'>"), std::string::npos);
        EXPECT_NE(html.find("<H2 style = 'margin-top:0;margin bottom:0;  color:#ff0000;' >D</H2>"
                            "<b  style = ' color:#008000;'>B</b>"
                            "<h6 style = 'margin-top:0;margin bottom:0 ;  color:#0000ff;'>C</h6><br>"),
            std::string::npos)
            << html;
        platform::ui::headlessUi().takeShown();
    }
}

TEST(ExpHtml, ClassMapsDosPathsAndRaisesWithoutMessage)
{
    test::TempRoot root;
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    auto object = server::createObject(u"VM003.Class1");
    std::filesystem::create_directories(root.path() / "c" / "reports");
    writeFile(root.path() / "c" / "reports" / "bill.prn", "x y\r\n");
    // Drive letter, folders and names are matched without regard to case, and the output is
    // written as lower-case bill.html beside the input.
    callExpHTml(*object, u"C:\\Reports\\BILL.PRN", u"c:\\Reports\\Bill.HTML");
    EXPECT_NE(readFile(root.path() / "c" / "reports" / "bill.html").find("x&nbsp;y<br>"), std::string::npos);
    desktop.takeShown();

    // A missing input raises FileNotFound. The checks after the catch show that it leaves no
    // output file and shows no message box.
    try {
        callExpHTml(*object, u"c:\\reports\\missing.prn", u"c:\\reports\\other.html");
        ADD_FAILURE() << "no error";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), automation::err::FileNotFound);
    }
    EXPECT_FALSE(std::filesystem::exists(root.path() / "c" / "reports" / "other.html"));
    EXPECT_TRUE(desktop.takeShown().empty());
}

TEST(ExpHtml, PageSchemeShowsTheMessageUnlessMsgIsOne)
{
    test::TempRoot root;
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    const auto output = root.path() / "page.html";
    struct Case {
        uint8_t msg;
        bool message;
    };
    // Only msg 1 keeps the export quiet. Both 0 and 2 show the message, and the page-scheme file
    // is the same each time.
    for (const Case c : { Case { 1, false }, Case { 0, true }, Case { 2, true } }) {
        exporters::expHTml_1(text(exportData("all-codes.prn")), text(output), c.msg,
            exporters::HtmlColours { 15790320, 255, 32768, 16711680 }, util::DOSEFONTcHR {},
            settings::Edition::Intermediate);
        EXPECT_EQ(readFile(output), readFile(exportData("all-codes.page.html")));
        const auto shown = desktop.takeShown();
        if (c.message)
            expectExportComplete(shown, settings::Edition::Intermediate);
        else
            EXPECT_TRUE(shown.empty()) << int(c.msg);
    }
}

TEST(ExpHtml, ViewerPlainSchemeUsesTheGivenBackground)
{
    test::TempRoot root;
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    const auto input = root.path() / "in.prn";
    writeFile(input, "a\f\r\n");
    const auto output = root.path() / "chosen.html";
    // The first colour is the background, so 0 gives bgcolor #000000.
    exporters::expHTml(text(input), text(output), exporters::HtmlColours { 0, 255, 128, 128 }, util::DOSEFONTcHR {},
        settings::Edition::First);
    // The whole file for one line is the head, the line's text, then the closing tags. The
    // trailing form feed and CR LF add no markup here.
    EXPECT_EQ(readFile(output),
        "<HTML>\r\n<meta charset='utf-8'>\r\n<body  bgcolor='#000000'; style='white-space:nowrap'>\r\n"
        "<font face ='Courier New'>\r\n"
        "<font size =3> <p style = 'margin-top:0;margin bottom:0; '>\r\n"
        "a</p></font>\r\n</body>\r\n</HTML>\r\n");
    expectExportComplete(desktop.takeShown(), settings::Edition::First);
}

TEST(ExpHtml, HtmlViewWritesTheFixedFileQuietly)
{
    test::TempRoot root;
    auto& desktop = platform::ui::headlessUi();
    desktop.takeShown();
    // writeHtmlView writes to the fixed c:\\htmlexp.html and returns that DOS path. It gives the
    // page scheme's file and shows no message.
    const std::u16string path = exporters::writeHtmlView(text(exportData("all-codes.prn")),
        exporters::HtmlColours { 15790320, 255, 32768, 16711680 }, util::DOSEFONTcHR {});
    EXPECT_EQ(path, u"c:\\htmlexp.html");
    EXPECT_EQ(readFile(root.path() / "c" / "htmlexp.html"), readFile(exportData("all-codes.page.html")));
    EXPECT_TRUE(desktop.takeShown().empty());
}

}  // namespace
