/*
 * Tests call PreviewReportWindows and RtWindows1 on objects made by program ID, as an automation
 * client would, and check the window, the page file on disk and raised errors. page() writes HTML
 * atomically under a per-test temporary root and returns its path in UTF-16; TearDown unloads any
 * window and resets module state so each test opens its own.
 */
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "browser/FrmBrowser.h"
#include "browser/HeadlessBrowser.h"
#include "forms/Application.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "server/ObjectFactory.h"
#include "state/ModuleState.h"
#include "support/TempRoot.h"

namespace vm::browser {
namespace {

using automation::AutomationError;
using automation::InvokeKind;
using automation::Variant;

class PreviewReportWindowsTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (auto window = FrmBrowser::loaded())
            window->unload();
        forms::Application::current().collect();
        state::moduleState() = {};
    }

    std::u16string page(const std::string& name, const std::string& html = "<html><body>Sales</body></html>")
    {
        const auto path = m_root.path() / name;
        platform::fs::writeBytesAtomically(path, html);
        return automation::fromUtf8(path.string());
    }

    static Variant call(const char16_t* progId, std::u16string_view member, std::vector<Variant> args)
    {
        auto object = server::createObject(progId);
        return object->invoke(member, InvokeKind::Method, args);
    }

    test::TempRoot m_root;
};

TEST_F(PreviewReportWindowsTest, PrintSwitchZeroAppendsTheContextMenuTextEachTime)
{
    const auto path = page("locked.html");
    // Print switch 0 is the third argument; each call appends the context-menu text to the file,
    // so two calls leave it twice, and Print and preview are disabled in the window.
    call(u"VM003.Class1", u"PreviewReportWindows", { path, u"", uint8_t { 0 } });
    call(u"VM003.Class1", u"PreviewReportWindows", { path, u"", uint8_t { 0 } });
    const std::string text = " <body onContextMenu='return false'> ";
    EXPECT_EQ(platform::fs::readBytes(platform::fs::toPath(path)), "<html><body>Sales</body></html>" + text + text);
    auto window = FrmBrowser::loaded();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->control(u"CmdPrint").enabled());
    EXPECT_FALSE(window->control(u"JeweledButton1").enabled());
}

TEST_F(PreviewReportWindowsTest, PrintAllowedLeavesTheFileAlone)
{
    const auto path = page("open.html");
    call(u"VM003.Class1", u"PreviewReportWindows", { path });
    EXPECT_EQ(platform::fs::readBytes(platform::fs::toPath(path)), "<html><body>Sales</body></html>");
    EXPECT_EQ(FrmBrowser::loaded()->printSwitch(), 1);
}

TEST_F(PreviewReportWindowsTest, MissingFileWithPrintSwitchZeroFailsBeforeShowing)
{
    const auto missing = automation::fromUtf8((m_root.path() / "missing.html").string());
    // With print switch 0 a missing file raises error 53 before any window is shown, so RtWindows1
    // then reports false.
    try {
        call(u"VM003.Class1", u"PreviewReportWindows", { missing, u"", uint8_t { 0 } });
        FAIL() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), 53);
    }
    EXPECT_EQ(FrmBrowser::loaded(), nullptr);
    EXPECT_FALSE(automation::CBool(call(u"VM003.Class1", u"RtWindows1", {})));
}

TEST_F(PreviewReportWindowsTest, MissingFileWithPrintingAllowedOpensTheWindow)
{
    const auto missing = automation::fromUtf8((m_root.path() / "missing.html").string());
    // With printing allowed a missing file raises nothing and the window still opens.
    call(u"VM003.Class1", u"PreviewReportWindows", { missing });
    EXPECT_NE(FrmBrowser::loaded(), nullptr);
}

TEST_F(PreviewReportWindowsTest, RtWindows1FollowsTheWindow)
{
    // RtWindows1 is true while the window is loaded and false once JeExit closes it.
    call(u"vm.Class1", u"PreviewReportWindows", { page("a.html"), u"P" });
    EXPECT_TRUE(automation::CBool(call(u"vm.Class1", u"RtWindows1", {})));
    auto window = FrmBrowser::loaded();
    window->click(window->control(u"JeExit"));
    EXPECT_FALSE(automation::CBool(call(u"vm.Class1", u"RtWindows1", {})));
}

TEST_F(PreviewReportWindowsTest, FirstEditionTakesOnlyThePath)
{
    const auto path = page("first.html");
    try {
        // The VRepoD program ID gives the first edition, which takes only the path: a second
        // argument raises error 450, while the path alone opens a First edition window on that
        // page.
        call(u"VRepoD.Class1", u"PreviewReportWindows", { path, u"L" });
        FAIL() << "no error";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.number(), 450);
    }
    call(u"VRepoD.Class1", u"PreviewReportWindows", { path });
    auto window = FrmBrowser::loaded();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->edition(), settings::Edition::First);
    EXPECT_EQ(dynamic_cast<HeadlessBrowser&>(window->browser()).locationUrl(), path);
}

}  // namespace
}  // namespace vm::browser
