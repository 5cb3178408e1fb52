#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/store/UserSettingsStore.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/ui/Screen.h"
#include "state/ModuleState.h"
#include "sticker/Frm0010Sticker.h"
#include "sticker/StickerTexts.h"
#include "support/TempRoot.h"

namespace vm::sticker {
namespace {

using automation::fromUtf8;
using automation::toUtf8;
using forms::Control;
using platform::ui::ShownItem;
using settings::Edition;

class StickerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmpdir = old;
        m_tmp = m_root.path() / "tmp";
        std::filesystem::create_directories(m_tmp);
        ::setenv("TMPDIR", m_tmp.c_str(), 1);
        std::filesystem::create_directories(m_root.path() / "c/temp1");
        state::moduleState() = {};
        platform::ui::headlessUi().takeShown();
    }
    void TearDown() override
    {
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        application.collect();
        state::moduleState() = {};
        platform::ui::headlessUi().takeShown();
        if (m_oldTmpdir)
            ::setenv("TMPDIR", m_oldTmpdir->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    static std::shared_ptr<Frm0010Sticker> open(Edition edition = Edition::Current)
    {
        return Frm0010Sticker::present(edition);
    }

    // What a person does to replace a box's text: select it all, then type.
    static void retype(Frm0010Sticker& window, const char16_t* name, std::optional<int> index, std::u16string_view text)
    {
        Control& box = window.control(name, index);
        box.set(u"SelStart", int32_t { 0 });
        box.set(u"SelLength", static_cast<int32_t>(box.text().size()));
        window.type(box, text.empty() ? std::u16string_view(u"\b") : text);
    }
    static void retype(Frm0010Sticker& window, const char16_t* name, std::u16string_view text)
    {
        retype(window, name, std::nullopt, text);
    }

    static void click(Frm0010Sticker& window, const char16_t* name, std::optional<int> index = std::nullopt)
    {
        window.click(window.control(name, index));
    }

    static std::vector<std::u16string> messages()
    {
        std::vector<std::u16string> prompts;
        for (const auto& item : platform::ui::headlessUi().takeShown()) {
            if (item.kind == ShownItem::Kind::MessageBox)
                prompts.push_back(item.prompt);
        }
        return prompts;
    }

    static std::u16string stored(std::u16string_view key, std::u16string_view app = u"Vm003")
    {
        return platform::store::UserSettingsStore(std::u16string(app)).read(u"Sticker", key, u"<missing>");
    }

    std::vector<std::filesystem::path> printFiles() const
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(m_tmp / "TempDir")) {
            for (const auto& entry : std::filesystem::directory_iterator(m_tmp / "TempDir"))
                files.push_back(entry.path());
        }
        return files;
    }

    // The layout of the byte-for-byte example, typed into the window.
    static void typeExample(Frm0010Sticker& window)
    {
        if (!window.control(u"Frame1").visible())
            click(window, u"JeweledButton1");
        retype(window, u"Atxt", 0, u"AB");
        retype(window, u"Atxt", 1, u"CDEFG");
        retype(window, u"TxMaxFLenth", u"4");
        retype(window, u"TxSp", u"2");
        retype(window, u"TxCol", u"3");
        retype(window, u"TxRow", u"2");
        retype(window, u"TxBlank", u"1");
        click(window, u"OPF", 2);
        click(window, u"Op", 0);
    }

    test::TempRoot m_root;
    std::filesystem::path m_tmp;
    std::optional<std::string> m_oldTmpdir;
};

const std::string ExampleFile = "AB    AB    AB    \r\nCDEF  CDEF  CDEF  \r\n\r\n\r\n"
                                "AB    AB    AB    \r\nCDEF  CDEF  CDEF  \r\n\f\r\n";

TEST_F(StickerWindow, DesignTable)
{
    auto window = Frm0010Sticker::create(Edition::Current);
    EXPECT_EQ(window->formName(), u"Frm0010Sticker");
    EXPECT_EQ(window->self().caption(), u" ");
    EXPECT_EQ(automation::CLng(window->self().get(u"BackColor")), 0xE1F8FD);
    EXPECT_EQ(window->self().width(), 7785);
    EXPECT_EQ(window->self().height(), 4290);

    struct Case {
        const char16_t* name;
        std::optional<int> index;
        const char16_t* container;
        const char16_t* caption;
        double left, top, width, height;
    };
    const Case cases[] = {
        { u"Label1", {}, nullptr, u"Sticker Printing", -3450, 30, 11625, 555 },
        { u"Frame4", {}, nullptr, u"", 30, 600, 4335, 2415 },
        { u"Atxt", 0, u"Frame4", nullptr, 270, 300, 3915, 315 },
        { u"Atxt", 2, u"Frame4", nullptr, 270, 930, 3915, 315 },
        { u"Atxt", 4, u"Frame4", nullptr, 270, 1560, 3915, 315 },
        { u"TxNos", {}, u"Frame4", nullptr, 2250, 1980, 765, 345 },
        { u"Frame3", {}, nullptr, u"Setting", 30, 3000, 4335, 615 },
        { u"OPss", 1, u"Frame3", u"1", 90, 240, 465, 255 },
        { u"OPss", 3, u"Frame3", u"3", 1380, 240, 465, 255 },
        { u"OPss", 5, u"Frame3", u"5", 2670, 240, 465, 255 },
        { u"JeweledButton1", {}, nullptr, u"Setting ", 3630, 3660, 735, 645 },
        { u"JBshow", {}, nullptr, u"S H O &W", 90, 3720, 1410, 465 },
        { u"CmdExit", {}, nullptr, u"    E &X I T", 1560, 3720, 1410, 465 },
        { u"Frame1", {}, nullptr, u"Setting", 4380, 600, 3375, 3675 },
        { u"TxSp", {}, u"Frame1", nullptr, 180, 330, 705, 345 },
        { u"TxCol", {}, u"Frame1", nullptr, 180, 675, 705, 345 },
        { u"TxRow", {}, u"Frame1", nullptr, 180, 1020, 705, 345 },
        { u"TxBlank", {}, u"Frame1", nullptr, 180, 1365, 705, 345 },
        { u"TxMaxFLenth", {}, u"Frame1", nullptr, 180, 1710, 705, 345 },
        { u"Frame2", {}, u"Frame1", u"Max Feild", 60, 2250, 3255, 615 },
        { u"OPF", 2, u"Frame2", u"2", 735, 240, 465, 255 },
        { u"OPF", 4, u"Frame2", u"4", 2025, 240, 465, 255 },
        { u"Op", 0, u"Frame1", u"Normal    ( 80 Col )", 120, 2970, 2145, 255 },
        { u"Op", 1, u"Frame1", u"Cond.     (136 Col )", 120, 3300, 2145, 255 },
        { u"CmdSave", {}, u"Frame1", u"Save Defult", 1890, 3090, 1395, 495 },
    };
    for (const auto& c : cases) {
        const Control& control = window->control(c.name, c.index);
        const std::string what = toUtf8(c.name) + (c.index ? "(" + std::to_string(*c.index) + ")" : "");
        if (c.caption)
            EXPECT_EQ(control.caption(), c.caption) << what;
        else
            EXPECT_EQ(control.text(), u"") << what;
        EXPECT_EQ(control.left(), c.left) << what;
        EXPECT_EQ(control.top(), c.top) << what;
        EXPECT_EQ(control.width(), c.width) << what;
        EXPECT_EQ(control.height(), c.height) << what;
        EXPECT_EQ(control.container() ? control.container()->name() : u"", c.container ? c.container : u"") << what;
    }

    struct LabelCase {
        int index;
        const char16_t* container;
        const char16_t* caption;
        double left;
        double size;
        bool bold;
    };
    const LabelCase labels[] = {
        { 11, u"Frame4", u"1", 90, 12, true },
        { 7, u"Frame4", u"2", 90, 12, true },
        { 4, u"Frame4", u"3", 90, 12, true },
        { 6, u"Frame4", u"4", 90, 12, true },
        { 10, u"Frame4", u"5", 90, 12, true },
        { 0, u"Frame4", u"No of Sticker", 150, 12, true },
        { 2, u"Frame4", u"0", 3180, 12, true },
        { 8, u"Frame1", u"SPace Between Col", 960, 11.25, false },
        { 3, u"Frame1", u"Col", 990, 11.25, false },
        { 5, u"Frame1", u"Row", 960, 11.25, false },
        { 1, u"Frame1", u"Blank Line", 960, 11.25, false },
        { 9, u"Frame1", u"Max Feild Lenth", 960, 11.25, false },
    };
    for (const auto& l : labels) {
        const Control& label = window->control(u"lb", l.index);
        EXPECT_EQ(label.caption(), l.caption) << l.index;
        EXPECT_EQ(label.container()->name(), l.container) << l.index;
        EXPECT_EQ(label.left(), l.left) << l.index;
        EXPECT_EQ(automation::CStr(label.get(u"FontName")), u"Courier New") << l.index;
        EXPECT_EQ(automation::CDbl(label.get(u"FontSize")), l.size) << l.index;
        EXPECT_EQ(label.fontBold(), l.bold) << l.index;
    }
    EXPECT_EQ(window->control(u"lb", 0).top(), 2040);
    EXPECT_EQ(window->control(u"lb", 2).top(), 2040);

    const Control& title = window->control(u"Label1");
    EXPECT_EQ(automation::CStr(title.get(u"FontName")), u"Times New Roman");
    EXPECT_EQ(automation::CDbl(title.get(u"FontSize")), 24);
    EXPECT_EQ(automation::CInt(title.get(u"Alignment")), 2);
    EXPECT_EQ(automation::CLng(window->control(u"TxNos").get(u"MaxLength")), 4);
    EXPECT_EQ(window->control(u"JBshow").toolTipText(), u"Display Page Wise  Print View ");
    EXPECT_EQ(window->control(u"CmdExit").toolTipText(), u"Return to Main Menu");
    EXPECT_FALSE(window->control(u"Frame1").visible());
    EXPECT_EQ(window->control(u"OPF", 1).value(), -1);
    EXPECT_EQ(window->control(u"Op", 0).value(), -1);
    EXPECT_EQ(window->control(u"Op", 1).value(), 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(window->control(u"OPss", i).value(), 0) << i;
}

TEST_F(StickerWindow, LoadCentresNarrowsAndShowsProfileOne)
{
    auto window = open();
    const auto screen = platform::ui::screenSize();
    // Centred at the design width, then narrowed to the text-line frame.
    EXPECT_EQ(window->self().left(), (screen.width - 7785) / 2.0);
    EXPECT_EQ(window->self().top(), (screen.height - 800 - 4290) / 2.0);
    EXPECT_EQ(window->self().width(), 4335 + 150);
    EXPECT_TRUE(window->self().visible());
    EXPECT_EQ(window->control(u"OPss", 1).value(), -1);
    EXPECT_EQ(window->ProfileNo, u"1");
    EXPECT_TRUE(messages().empty());
}

TEST_F(StickerWindow, NeverSavedProfileShowsTheDefaults)
{
    auto window = open();
    click(*window, u"OPss", 4);
    EXPECT_EQ(window->ProfileNo, u"4");
    const std::pair<const char16_t*, const char16_t*> boxes[] = { { u"TxSp", u"3" }, { u"TxCol", u"6" },
        { u"TxRow", u"12" }, { u"TxBlank", u"3" }, { u"TxMaxFLenth", u"4" } };
    for (const auto& [name, text] : boxes)
        EXPECT_EQ(window->control(name).text(), text) << toUtf8(name);
    EXPECT_EQ(window->control(u"Op", 0).value(), -1);
    EXPECT_EQ(window->control(u"OPF", 1).value(), -1);
    EXPECT_EQ(window->FieldCount, 1);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(window->control(u"Atxt", k).text(), u" ") << k;
}

TEST_F(StickerWindow, SaveDefultWritesTheProfileAndSelectingItReadsItBack)
{
    auto window = open();
    click(*window, u"JeweledButton1");
    click(*window, u"OPss", 3);
    retype(*window, u"TxSp", u"2");
    retype(*window, u"TxCol", u"4");
    retype(*window, u"TxRow", u"9");
    retype(*window, u"TxBlank", u"0");
    retype(*window, u"TxMaxFLenth", u"20");
    click(*window, u"OPF", 4);
    click(*window, u"Op", 1);
    const std::u16string lines[] = { u"  Velmora Traders ", u"12 Mill Road", u"", u"Pune", u"411001  " };
    for (int k = 0; k < 5; ++k)
        retype(*window, u"Atxt", k, lines[k]);
    click(*window, u"CmdSave");

    const std::pair<const char16_t*, std::u16string> keys[]
        = { { u"3 Space", u"2" }, { u"3 Col", u"4" }, { u"3 Row", u"9" }, { u"3 Blankline", u"0" },
              { u"3 MaxFL", u"20" }, { u"3 MaxF", u"4" }, { u"3 PrintStyle", u"1" }, { u"3 1", lines[0] },
              { u"3 2", lines[1] }, { u"3 3", lines[2] }, { u"3 4", lines[3] }, { u"3 5", lines[4] } };
    for (const auto& [key, value] : keys)
        EXPECT_EQ(stored(key), value) << toUtf8(key);
    EXPECT_EQ(stored(u"1 Space"), u"<missing>");

    click(*window, u"OPss", 1);
    EXPECT_EQ(window->control(u"TxCol").text(), u"6");
    EXPECT_EQ(window->control(u"Op", 0).value(), -1);
    click(*window, u"OPss", 3);
    const std::pair<const char16_t*, const char16_t*> boxes[] = { { u"TxSp", u"2" }, { u"TxCol", u"4" },
        { u"TxRow", u"9" }, { u"TxBlank", u"0" }, { u"TxMaxFLenth", u"20" } };
    for (const auto& [name, text] : boxes)
        EXPECT_EQ(window->control(name).text(), text) << toUtf8(name);
    EXPECT_EQ(window->control(u"Op", 1).value(), -1);
    EXPECT_EQ(window->control(u"OPF", 4).value(), -1);
    EXPECT_EQ(window->FieldCount, 4);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(window->control(u"Atxt", k).text(), lines[k]) << k;
    EXPECT_TRUE(messages().empty());
}

TEST_F(StickerWindow, PrintStyleValueFollowsTheChosenStyleNotTheShownOne)
{
    auto window = open();
    // Profile 1 selects normal print, yet the window starts with condensed as its value.
    EXPECT_EQ(window->control(u"Op", 0).value(), -1);
    EXPECT_EQ(window->PrintStyleValue, u"1");
    click(*window, u"JeweledButton1");
    click(*window, u"CmdSave");
    EXPECT_EQ(stored(u"1 PrintStyle"), u"1");

    // A profile whose style is already selected leaves the value as it was.
    click(*window, u"OPss", 2);
    EXPECT_EQ(window->PrintStyleValue, u"1");
    click(*window, u"Op", 1);
    EXPECT_EQ(window->PrintStyleValue, u"1");
    click(*window, u"Op", 0);
    EXPECT_EQ(window->PrintStyleValue, u"0");
    // Profile 1 now stores condensed; selecting it switches the option and the value.
    click(*window, u"OPss", 1);
    EXPECT_EQ(window->control(u"Op", 1).value(), -1);
    EXPECT_EQ(window->PrintStyleValue, u"1");

    // Each load starts again at "1", whatever profile 1 selects.
    window->unload();
    auto again = open();
    EXPECT_EQ(again->control(u"Op", 1).value(), -1);
    EXPECT_EQ(again->PrintStyleValue, u"1");
}

TEST_F(StickerWindow, StickersWantedGiveRowsAndTheCountThatWillPrint)
{
    struct Case {
        const char16_t* col;
        const char16_t* wanted;
        const char16_t* rows;
        const char16_t* count;
    };
    const Case cases[] = {
        { u"6", u"25", u" 4", u" 24" },
        { u"6", u"5", u" 0", u" 0" },
        { u"4 across", u"9", u" 2", u" 8" },
        { u"2.5", u"10", u" 4", u" 10" },
        { u"-3", u"10", u"-4", u" 12" },
        { u"6", u"", u" 0", u" 0" },
    };
    auto window = open();
    click(*window, u"JeweledButton1");
    for (const auto& c : cases) {
        retype(*window, u"TxCol", c.col);
        retype(*window, u"TxNos", c.wanted);
        EXPECT_EQ(window->control(u"TxRow").text(), c.rows) << toUtf8(c.col) << " " << toUtf8(c.wanted);
        EXPECT_EQ(window->control(u"lb", 2).caption(), c.count) << toUtf8(c.col) << " " << toUtf8(c.wanted);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(StickerWindow, SettingButtonShowsAndHidesThePanel)
{
    auto window = open();
    EXPECT_EQ(window->self().width(), 4485);
    click(*window, u"JeweledButton1");
    EXPECT_TRUE(window->control(u"Frame1").visible());
    EXPECT_EQ(window->self().width(), 3375 + 4335 + 150);
    click(*window, u"JeweledButton1");
    EXPECT_FALSE(window->control(u"Frame1").visible());
    EXPECT_EQ(window->self().width(), 4485);
}

TEST_F(StickerWindow, FieldCountOptionShowsItsCaptionBold)
{
    auto window = open();
    click(*window, u"JeweledButton1");
    for (int chosen : { 3, 5, 1 }) {
        click(*window, u"OPF", chosen);
        EXPECT_EQ(window->FieldCount, chosen);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(window->control(u"OPF", i).fontBold(), i == chosen) << chosen << " " << i;
    }
}

TEST_F(StickerWindow, ShowWritesTheStickersAndOpensTheReportWindowOnThem)
{
    state::moduleState().Features = { 0, 1, 0, 0, 0, 0, 1 };
    auto window = open();
    typeExample(*window);
    click(*window, u"JBshow");
    EXPECT_TRUE(messages().empty());

    const std::u16string path = state::moduleState().ReportPath;
    const auto file = platform::fs::toPath(path);
    EXPECT_EQ(file.parent_path(), m_tmp / "TempDir");
    EXPECT_EQ(platform::fs::readBytes(file), ExampleFile);

    auto report = Frm0010Sticker::reportWindow();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isLoaded());
    EXPECT_TRUE(report->self().visible());
    EXPECT_EQ(report->filePath(), path);
    EXPECT_EQ(report->pageCount(), 1);
    EXPECT_NE(report->view().text().find(u"CDEF  CDEF  CDEF  "), std::u16string::npos);
    // The report window takes the features the last preview left.
    EXPECT_TRUE(report->control(u"Check2").visible());
    EXPECT_FALSE(report->control(u"Check3").visible());
    EXPECT_TRUE(state::moduleState().WindowOpen);
}

TEST_F(StickerWindow, CondensedStyleFromTheWindow)
{
    auto window = open();
    typeExample(*window);
    click(*window, u"Op", 1);
    retype(*window, u"TxRow", u"1");
    click(*window, u"JBshow");
    EXPECT_EQ(platform::fs::readBytes(platform::fs::toPath(state::moduleState().ReportPath)),
        "\x0F"
        "AB    AB    AB    \r\nCDEF  CDEF  CDEF  \r\n\x12\f\r\n");
}

TEST_F(StickerWindow, OneReportWindowIsBroughtForwardWhileOpenAndLoadedAgainAfterClosing)
{
    auto window = open();
    typeExample(*window);
    click(*window, u"JBshow");
    const std::u16string first = state::moduleState().ReportPath;
    auto report = Frm0010Sticker::reportWindow();
    ASSERT_TRUE(report);

    retype(*window, u"Atxt", 0, u"XY");
    click(*window, u"JBshow");
    const std::u16string second = state::moduleState().ReportPath;
    EXPECT_NE(second, first);
    EXPECT_EQ(Frm0010Sticker::reportWindow(), report);
    EXPECT_EQ(report->filePath(), first);
    EXPECT_EQ(printFiles().size(), 2u);
    int reportWindows = 0;
    for (const auto& entry : forms::Application::current().forms())
        reportWindows += entry.form->formName() == u"FrmReport" ? 1 : 0;
    EXPECT_EQ(reportWindows, 1);

    // Closing the sticker window does not let go of the report window either.
    window->unload();
    window = open();
    typeExample(*window);
    click(*window, u"JBshow");
    EXPECT_EQ(Frm0010Sticker::reportWindow(), report);
    EXPECT_EQ(report->filePath(), first);

    report->unload();
    forms::Application::current().collect();
    EXPECT_FALSE(Frm0010Sticker::reportWindow());
    retype(*window, u"Atxt", 0, u"ZZ");
    click(*window, u"JBshow");
    auto reloaded = Frm0010Sticker::reportWindow();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->isLoaded());
    EXPECT_EQ(reloaded->filePath(), state::moduleState().ReportPath);
    EXPECT_NE(reloaded->view().text().find(u"ZZ    ZZ"), std::u16string::npos);
}

TEST_F(StickerWindow, ExitClosesTheWindowAndStickerPrintLoadsItAgain)
{
    auto window = open();
    click(*window, u"OPss", 2);
    click(*window, u"CmdExit");
    EXPECT_FALSE(window->isLoaded());
    EXPECT_FALSE(Frm0010Sticker::loaded());
    auto again = open();
    EXPECT_NE(again, window);
    EXPECT_EQ(again->ProfileNo, u"1");
    EXPECT_EQ(open(), again);
}

TEST_F(StickerWindow, UnusableSettingsAreToldAndNothingIsWritten)
{
    struct Case {
        const char16_t* box;
        const char16_t* text;
        std::u16string_view message;
    };
    const Case cases[] = {
        { u"TxSp", u"", texts::BadSpace },
        { u"TxSp", u"two", texts::BadSpace },
        { u"TxSp", u"-2", texts::BadSpace },
        { u"TxCol", u"", texts::BadCol },
        { u"TxCol", u"300", texts::BadCol },
        { u"TxRow", u"", texts::BadRow },
        { u"TxRow", u"70000", texts::BadRow },
        { u"TxBlank", u"99999", texts::BadBlankLine },
        { u"TxMaxFLenth", u"300", texts::BadFieldLength },
    };
    auto window = open();
    for (const auto& c : cases) {
        typeExample(*window);
        retype(*window, c.box, c.text);
        click(*window, u"JBshow");
        const auto shown = messages();
        ASSERT_EQ(shown.size(), 1u) << toUtf8(c.box) << " " << toUtf8(c.text);
        EXPECT_EQ(shown[0], c.message) << toUtf8(c.box) << " " << toUtf8(c.text);
        EXPECT_TRUE(printFiles().empty()) << toUtf8(c.box) << " " << toUtf8(c.text);
        EXPECT_EQ(state::moduleState().ReportPath, u"");
        EXPECT_FALSE(Frm0010Sticker::reportWindow());
    }
}

TEST_F(StickerWindow, ColZeroWhenWorkingOutRowsIsTold)
{
    auto window = open();
    click(*window, u"JeweledButton1");
    retype(*window, u"TxCol", u"0");
    retype(*window, u"TxRow", u"7");
    window->type(window->control(u"TxNos"), u"2");
    EXPECT_EQ(messages(), std::vector<std::u16string> { std::u16string(texts::ColZero) });
    EXPECT_EQ(window->control(u"TxRow").text(), u"7");
    EXPECT_EQ(window->control(u"lb", 2).caption(), u"0");
}

TEST_F(StickerWindow, ProfileWithAnUnknownStyleOrFieldCountIsNotLoaded)
{
    struct Case {
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {
        { u"2 PrintStyle", u"2" },
        { u"2 PrintStyle", u"condensed" },
        { u"2 MAXF", u"0" },
        { u"2 MaxF", u"6" },
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(m_root.path() / "user-settings");
        platform::store::UserSettingsStore store(u"Vm003");
        store.write(u"Sticker", u"2 Space", u"9");
        store.write(u"Sticker", c.key, c.value);
        auto window = open();
        click(*window, u"OPss", 2);
        EXPECT_EQ(messages(), std::vector<std::u16string> { texts::unusableProfile(u"2") }) << toUtf8(c.value);
        EXPECT_EQ(window->ProfileNo, u"2");
        EXPECT_EQ(window->control(u"TxSp").text(), u"3") << toUtf8(c.value);
        window->unload();
    }
}

TEST_F(StickerWindow, FileSystemFailuresAreToldNotRaised)
{
    // The store's folder and the print folder are taken by plain files.
    platform::fs::writeBytesAtomically(m_root.path() / "user-settings", "");
    platform::fs::writeBytesAtomically(m_tmp / "TempDir", "");
    std::shared_ptr<Frm0010Sticker> window;
    ASSERT_NO_THROW(window = open());
    auto shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(texts::fileFailure(u""), 0), 0u) << toUtf8(shown[0]);

    retype(*window, u"TxSp", u"1");
    retype(*window, u"TxCol", u"1");
    retype(*window, u"TxRow", u"1");
    ASSERT_NO_THROW(click(*window, u"JBshow"));
    shown = messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(texts::fileFailure(u""), 0), 0u) << toUtf8(shown[0]);
    EXPECT_EQ(state::moduleState().ReportPath, u"");
    EXPECT_FALSE(Frm0010Sticker::reportWindow());
    ASSERT_NO_THROW(click(*window, u"CmdSave"));
    EXPECT_EQ(messages().size(), 1u);
}

}  // namespace
}  // namespace vm::sticker
