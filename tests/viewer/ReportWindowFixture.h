#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/ui/HeadlessUi.h"
#include "state/ModuleState.h"
#include "support/ErrorOf.h"
#include "support/TempRoot.h"
#include "viewer/FrmReport.h"

// A report window on a print file of the test's own, under a private root.
namespace vm::test {

inline constexpr char16_t FF = u'\f';

// A print file of `count` pages, page i holding "Page i" and a Total line.
inline std::string pagesFile(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Page " + std::to_string(i) + "\r\nTotal 10\r\n\f";
    return text;
}

class ReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        state::moduleState() = {};
        state::moduleState().Features = { 1, 1, 1, 1, 1, 1, 1 };
        std::filesystem::create_directories(root.path() / "c/temp1");
        platform::ui::headlessUi().takeShown();
    }
    void TearDown() override
    {
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        application.collect();
    }

    std::shared_ptr<viewer::FrmReport> open(
        const std::string& bytes, settings::Edition edition = settings::Edition::Current)
    {
        const auto file = root.path() / ("report" + std::to_string(++files) + ".prn");
        std::ofstream(file, std::ios::binary) << bytes;
        state::moduleState().ReportPath = automation::fromUtf8(file.string());
        auto window
            = viewer::FrmReport::create(edition, viewer::requestWithHostOptions(state::moduleState().ReportPath));
        window->show();
        return window;
    }

    std::u16string caption(viewer::FrmReport& w, const char16_t* name, std::optional<int> index = std::nullopt)
    {
        return w.control(name, index).caption();
    }

    test::TempRoot root;
    int files = 0;
};

}  // namespace vm::test
