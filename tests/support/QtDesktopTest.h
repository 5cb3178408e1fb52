#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QApplication>
#include <gtest/gtest.h>

#include "forms/Application.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "state/ModuleState.h"
#include "support/TempRoot.h"

namespace vm::test {

/// Forms presented as Qt windows, under a private root with its drive C: each test starts
/// with a fresh module state and ends with every form it left unloaded and its window gone.
template <typename Base = ::testing::Test> class QtDesktopTest : public Base {
protected:
    void SetUp() override
    {
        frontend::qt::installDesktop();
        state::moduleState() = {};
        std::filesystem::create_directories(root.path() / "c/temp1");
    }

    void TearDown() override
    {
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        settle();
        application.collect();
        state::moduleState() = {};
    }

    /// Lets the windows catch up with the forms.
    virtual void settle() { frontend::qt::processPendingEvents(); }

    /// The window that presents `form`, once it is shown.
    static frontend::qt::FormWindow& windowOf(const forms::Form& form)
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = dynamic_cast<frontend::qt::FormWindow*>(widget); window && &window->form() == &form)
                return *window;
        }
        throw std::runtime_error("the form was not presented");
    }

    TempRoot root;
};

}  // namespace vm::test
