#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "platform/ui/HeadlessUi.h"
#include "settings/RecentFiles.h"
#include "settings/ViewerSettings.h"
#include "viewer/ReportWindowFixture.h"

using namespace vm;
using namespace vm::automation;
using platform::ui::QueuedAnswer;
using platform::ui::ShownItem;

namespace {

class RecentFiles : public test::ReportWindow {
protected:
    // A print file of its own whose first page reads `text`.
    std::u16string file(const std::string& name, const std::string& text)
    {
        const auto path = root.path() / name;
        std::ofstream(path, std::ios::binary) << text << "\r\n\f";
        return fromUtf8(std::filesystem::canonical(path).string());
    }
    // The menu entries Recent shows: their captions.
    std::vector<std::u16string> recentMenu(viewer::FrmReport& w)
    {
        w.click(w.control(u"CmdRecent"));
        std::vector<std::u16string> captions;
        const auto popup = w.lastPopup();
        if (!popup || popup->menu != &w.control(u"MnuRecent"))
            return captions;
        for (int i = 0; i < 8; ++i) {
            const auto& item = w.control(u"MnuRecentFile", i);
            if (item.visible())
                captions.push_back(item.caption());
        }
        return captions;
    }
    void drop(viewer::FrmReport& w, std::vector<Variant> files)
    {
        std::vector<Variant> args { SafeArray { 0, std::move(files) }, int32_t { 1 }, int16_t { 1 }, int16_t { 0 },
            0.0f, 0.0f };
        w.self().raise(u"OLEDragDrop", args);
    }
    std::u16string firstLine(viewer::FrmReport& w)
    {
        const auto text = w.view().text();
        return text.substr(0, text.find(u'\r'));
    }
};

TEST_F(RecentFiles, EveryLoadedFileGoesToTheHeadOfTheMenuAndOpensFromIt)
{
    const auto a = file("a.prn", "FILE A");
    const auto b = file("b.prn", "FILE B");
    auto w = open("FIRST\r\n\f");
    const auto first = w->filePath();
    EXPECT_EQ(recentMenu(*w), (std::vector<std::u16string> { u"&1  " + first }));

    QueuedAnswer chosen;
    chosen.kind = ShownItem::Kind::Open;
    chosen.path = a;
    platform::ui::headlessUi().queue(chosen);
    w->click(w->control(u"CmdImport"));
    drop(*w, { b });
    EXPECT_EQ(firstLine(*w), u"FILE B");
    EXPECT_EQ(recentMenu(*w), (std::vector<std::u16string> { u"&1  " + b, u"&2  " + a, u"&3  " + first }));

    w->control(u"MnuRecentFile", 1).raise(u"Click");
    EXPECT_EQ(firstLine(*w), u"FILE A");
    EXPECT_EQ(w->filePath(), a);
    EXPECT_EQ(recentMenu(*w), (std::vector<std::u16string> { u"&1  " + a, u"&2  " + b, u"&3  " + first }));

    // The list is the settings file's: a new window shows it as this one left it.
    auto other = open("SECOND\r\n\f");
    EXPECT_EQ(recentMenu(*other).size(), 4u);
}

TEST_F(RecentFiles, FilesGoneFromDiskAreLeftOutAndAmpersandsShowAsTyped)
{
    const auto gone = file("gone.prn", "GONE");
    const auto amp = file("R&D.prn", "R AND D");
    auto w = open("FIRST\r\n\f");
    const auto first = w->filePath();
    drop(*w, { gone });
    drop(*w, { amp });
    std::filesystem::remove(toUtf8(gone));
    const auto menu = recentMenu(*w);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0], u"&1  " + fromUtf8(std::filesystem::canonical(root.path()).string()) + u"/R&&D.prn");
    EXPECT_EQ(menu[1], u"&2  " + first);
    const auto stored = settings::readRecentFiles(*settings::makeViewerSettingsStore(settings::Edition::Current));
    EXPECT_EQ(stored.size(), 3u) << "the settings keep a file that is gone; only the menu leaves it out";
}

TEST_F(RecentFiles, TheFirstDroppedFileReplacesTheReportAndOneThatCannotBeLoadedKeepsIt)
{
    auto w = open(test::pagesFile(2));
    drop(*w, { file("one.prn", "ONE"), file("two.prn", "TWO") });
    EXPECT_EQ(firstLine(*w), u"ONE");
    EXPECT_EQ(w->control(u"LbPageNo").caption(), u"Page 1/1");

    platform::ui::headlessUi().takeShown();
    drop(*w, { fromUtf8((root.path() / "missing.prn").string()) });
    const auto shown = platform::ui::headlessUi().takeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].prompt.find(u"missing.prn"), std::u16string::npos) << toUtf8(shown[0].prompt);
    EXPECT_EQ(firstLine(*w), u"ONE");
}

// A host that hides Import keeps its report: no other file replaces it.
TEST_F(RecentFiles, WithoutImportNeitherRecentNorDropsReplaceTheReport)
{
    state::moduleState().Features = { 1, 1, 1, 0, 1, 1, 1 };
    auto w = open("KEPT\r\n\f");
    EXPECT_FALSE(w->control(u"CmdRecent").visible());
    EXPECT_EQ(CInt(w->self().get(u"OLEDropMode")), 0);
    drop(*w, { file("other.prn", "OTHER") });
    EXPECT_EQ(firstLine(*w), u"KEPT");

    state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
    auto allowed = open("OPEN\r\n\f");
    EXPECT_TRUE(allowed->control(u"CmdRecent").visible());
    EXPECT_EQ(CInt(allowed->self().get(u"OLEDropMode")), 1);
}

}  // namespace
