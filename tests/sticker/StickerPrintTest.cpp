#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "platform/store/UserSettingsStore.h"
#include "platform/ui/HeadlessUi.h"
#include "server/ObjectFactory.h"
#include "state/ModuleState.h"
#include "sticker/Frm0010Sticker.h"
#include "support/TempRoot.h"

namespace vm::sticker {
namespace {

using automation::InvokeKind;
using automation::Variant;
using settings::Edition;

class StickerPrintTest : public testing::Test {
protected:
    void TearDown() override
    {
        auto& application = forms::Application::current();
        while (!application.forms().empty())
            application.forms().front().form->unload();
        application.collect();
        state::moduleState() = {};
        platform::ui::headlessUi().takeShown();
    }

    static Variant stickerPrint(const std::shared_ptr<automation::Object>& object)
    {
        std::vector<Variant> args;
        return object->invoke(u"StickerPrint", InvokeKind::Method, args);
    }

    test::TempRoot m_root;
};

TEST_F(StickerPrintTest, EveryEditionShowsItsStickerWindowAndReturnsNothing)
{
    for (const Edition edition : settings::allEditions) {
        const auto object = server::createObject(settings::progId(edition));
        EXPECT_TRUE(stickerPrint(object).isEmpty()) << automation::toUtf8(settings::progId(edition));
        auto window = Frm0010Sticker::loaded();
        ASSERT_TRUE(window);
        EXPECT_EQ(window->edition(), edition);
        EXPECT_TRUE(window->self().visible());
        // Its profiles live under the edition's own name in the per-user store.
        window->click(window->control(u"JeweledButton1"));
        window->click(window->control(u"CmdSave"));
        EXPECT_EQ(platform::store::UserSettingsStore(std::u16string(settings::fileName(edition)))
                      .read(u"Sticker", u"1 Col", u"<missing>"),
            u"6");
        window->unload();
        forms::Application::current().collect();
    }
}

TEST_F(StickerPrintTest, CallingAgainShowsTheOneWindowAgain)
{
    const auto object = server::createObject(u"VM003.Class1");
    stickerPrint(object);
    auto window = Frm0010Sticker::loaded();
    ASSERT_TRUE(window);
    window->control(u"OPss", 4).setValue(1);
    window->self().setVisible(false);
    stickerPrint(server::createObject(u"VRepoD.Class1"));
    EXPECT_EQ(Frm0010Sticker::loaded(), window);
    EXPECT_TRUE(window->self().visible());
    EXPECT_EQ(window->ProfileNo, u"4");
    int stickerWindows = 0;
    for (const auto& entry : forms::Application::current().forms())
        stickerWindows += entry.form->formName() == u"Frm0010Sticker" ? 1 : 0;
    EXPECT_EQ(stickerWindows, 1);
}

TEST_F(StickerPrintTest, TakesNoArguments)
{
    const auto object = server::createObject(u"vm.Class1");
    std::vector<Variant> args { int32_t { 1 } };
    try {
        object->invoke(u"StickerPrint", InvokeKind::Method, args);
        FAIL() << "an argument was accepted";
    } catch (const automation::AutomationError& error) {
        EXPECT_EQ(error.number(), automation::err::WrongArgumentCount);
    }
}

}  // namespace
}  // namespace vm::sticker
