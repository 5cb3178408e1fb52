/*
 * Tests the forms model. Property assignments raise events only on change and reject out-of-range
 * values. Option buttons exclude each other only within one container, and lists select by index.
 * Controls are looked up by case-insensitive name and index, and the form's window-frame
 * properties are checked. The simulated click, typing and focus changes are tested for their event
 * order. On the shared Application, the tests cover the form list during show and unload, load
 * failures, and timers on its virtual clock. LoggingForm hooks eight events on each control it
 * adds and records them as "Name.Event" or "Name(index).Event", in the order the handlers ran.
 */
#include <gtest/gtest.h>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "forms/Application.h"
#include "forms/ControlObject.h"
#include "forms/Form.h"
#include "support/ErrorOf.h"

using vm::test::errorOf;
using namespace vm;
using namespace vm::automation;
using forms::ControlKind;

namespace {

// A form whose handlers write what they see into a log.
struct LoggingForm {
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>(u"Test");
    std::vector<std::string> log;

    // This forwards to Form::add with the index and container as given, then attaches a logging
    // handler to each of the eight events.
    forms::Control& add(ControlKind kind, const char16_t* name, std::optional<int> index = std::nullopt,
        forms::Control* container = nullptr)
    {
        auto& control = form->add(kind, name, index, container);
        // For example, name "Op" with index 1 gives the tag "Op(1)", and "Check" without an index
        // gives "Check".
        const std::string tag = toUtf8(name) + (index ? "(" + std::to_string(*index) + ")" : "");
        for (auto event :
            { u"Click", u"Change", u"GotFocus", u"LostFocus", u"MouseDown", u"MouseUp", u"KeyDown", u"KeyUp" })
            control.on(event, [this, tag, event](std::vector<Variant>&) { log.push_back(tag + "." + toUtf8(event)); });
        return control;
    }
};

}  // namespace

TEST(Control, AssignmentsRaiseTheirEvents)
{
    LoggingForm t;
    auto& check = t.add(ControlKind::CheckBox, u"Check");
    auto& text = t.add(ControlKind::TextBox, u"Text");
    auto& scroll = t.add(ControlKind::VScrollBar, u"Scroll");
    // With Max at 100, the value 5 is accepted and 101 is refused below.
    scroll.set(u"Max", 100);

    check.setValue(1);
    // Assigning an unchanged value raises nothing. So the log holds one event per control: Click
    // for the check box, and Change for the text box and the scroll bar.
    check.setValue(1);  // no change, no event
    text.setText(u"abc");
    text.setText(u"abc");
    scroll.setValue(5);
    EXPECT_EQ(t.log, (std::vector<std::string> { "Check.Click", "Text.Change", "Scroll.Change" }));
    // A check box refuses 3 with 380, and the scroll bar refuses a value above Max with the same
    // number.
    EXPECT_EQ(errorOf([&] { check.setValue(3); }), 380);
    EXPECT_EQ(errorOf([&] { scroll.setValue(101); }), 380);
    EXPECT_EQ(errorOf([&] { text.set(u"Nope", 1); }), err::UnknownMember);
    // An unknown property raises UnknownMember, while Name exists but refuses assignment with 383.
    EXPECT_EQ(errorOf([&] { text.set(u"Name", u"Other"); }), 383);
}

TEST(Control, OptionsOfOneContainerExcludeEachOther)
{
    LoggingForm t;
    auto& frameA = t.add(ControlKind::Frame, u"A");
    auto& frameB = t.add(ControlKind::Frame, u"B");
    // a0 and a1 share frameA, while b0 is alone in frameB.
    auto& a0 = t.add(ControlKind::OptionButton, u"Op", 0, &frameA);
    auto& a1 = t.add(ControlKind::OptionButton, u"Op", 1, &frameA);
    auto& b0 = t.add(ControlKind::OptionButton, u"Other", std::nullopt, &frameB);
    a0.setValue(1);
    b0.setValue(1);
    // Setting a1 clears a0 but not b0, which is in another frame. The cleared a0 raises no Click,
    // so the log has exactly three entries.
    a1.setValue(1);
    EXPECT_EQ(a0.value(), 0);
    EXPECT_NE(a1.value(), 0);
    EXPECT_NE(b0.value(), 0);
    EXPECT_EQ(t.log, (std::vector<std::string> { "Op(0).Click", "Other.Click", "Op(1).Click" }));
    // Value reads back as a boolean Variant, not as the integer that was assigned.
    EXPECT_EQ(a1.get(u"Value"), Variant(true));
}

TEST(Control, ListsSelectByIndex)
{
    LoggingForm t;
    auto& combo = t.add(ControlKind::ComboBox, u"Combo");
    for (auto item : { u"3", u"4", u"6" })
        combo.addItem(item);
    // Index 2 picks the third item, "6", and raises Change before Click.
    combo.setListIndex(2);
    EXPECT_EQ(combo.text(), u"6");
    EXPECT_EQ(CLng(combo.get(u"ListCount")), 3);
    EXPECT_EQ(t.log, (std::vector<std::string> { "Combo.Change", "Combo.Click" }));
    // With three items, 3 is one past the end and is refused with 380. Clearing the items resets
    // the index to -1.
    EXPECT_EQ(errorOf([&] { combo.setListIndex(3); }), 380);
    combo.clearItems();
    EXPECT_EQ(combo.listIndex(), -1);
}

TEST(Form, ControlsAreFoundByNameAndIndex)
{
    auto form = std::make_shared<forms::Form>(u"Test");
    auto& box = form->add(ControlKind::TextBox, u"TXt", 3);
    // The control was added as "TXt" and is found as "txt", so lookup ignores case.
    EXPECT_EQ(&form->control(u"txt", 3), &box);
    // A known name with the wrong index raises 340, and an unknown name raises 730.
    EXPECT_EQ(errorOf([&] { form->control(u"TXt", 4); }), 340);
    EXPECT_EQ(errorOf([&] { form->control(u"Nothing"); }), 730);
}

TEST(Form, TheWindowFrameHasThePlatformsDefaultsAndValues)
{
    forms::Form form(u"Test");
    auto& self = form.self();
    EXPECT_EQ(CInt(self.get(u"BorderStyle")), 2);
    EXPECT_TRUE(CBool(self.get(u"MinButton")));
    EXPECT_TRUE(CBool(self.get(u"MaxButton")));

    struct Case {
        int value;
        int error;
    };
    // The values 0, 1, 3 and 5 are accepted and read back, while 6 and -1 raise 380. The
    // lower-case property name also works.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 3, 0 }, { 5, 0 }, { 6, 380 }, { -1, 380 } };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { self.set(u"borderstyle", c.value); }), c.error) << c.value;
        if (c.error == 0) {
            EXPECT_EQ(CInt(self.get(u"BorderStyle")), c.value);
        }
    }
    self.set(u"MaxButton", false);
    EXPECT_FALSE(CBool(self.get(u"MaxButton")));

    // Controls have no window frame.
    auto& label = form.add(ControlKind::Label, u"Label1");
    // The same three names that work on self() are unknown members on a control.
    for (auto name : { u"BorderStyle", u"MinButton", u"MaxButton" })
        EXPECT_EQ(errorOf([&] { label.get(name); }), err::UnknownMember) << toUtf8(name);
}

TEST(Form, ClickRunsMouseValueAndClickInOrder)
{
    LoggingForm t;
    auto& check = t.add(ControlKind::CheckBox, u"Check");
    auto& button = t.add(ControlKind::CommandButton, u"Button");
    auto& label = t.add(ControlKind::Label, u"Label");
    t.form->click(check);
    EXPECT_EQ(check.value(), 1);
    t.form->click(button);
    t.form->click(label, forms::mouse::Right);
    // The check box gets focus, then MouseDown, Click and MouseUp. The button raises Click after
    // MouseUp. Focus moving to the button gives the check box LostFocus. A right-button click on a
    // label raises only the mouse events, with no focus change and no Click.
    EXPECT_EQ(t.log,
        (std::vector<std::string> { "Check.GotFocus", "Check.MouseDown", "Check.Click", "Check.MouseUp",
            "Check.LostFocus", "Button.GotFocus", "Button.MouseDown", "Button.MouseUp", "Button.Click",
            "Label.MouseDown", "Label.MouseUp" }));
    // A disabled button gets no events at all from a click.
    button.setEnabled(false);
    t.log.clear();
    t.form->click(button);
    EXPECT_TRUE(t.log.empty());
}

TEST(Form, TypingGoesThroughTheKeyFilter)
{
    LoggingForm t;
    auto& box = t.add(ControlKind::TextBox, u"Box");
    // Setting the key to 0 drops it, so this filter lets only digits and backspace (8) through.
    box.onKeyPress([](int16_t& key) {
        if ((key < u'0' || key > u'9') && key != 8)
            key = 0;
    });
    // 'a' and the CR are dropped, leaving "12", and the backspace after it deletes the last
    // character.
    t.form->type(box, u"1a2\r");
    EXPECT_EQ(box.text(), u"12");
    t.form->type(box, u"\b");
    EXPECT_EQ(box.text(), u"1");
    box.set(u"MaxLength", 2);
    t.form->type(box, u"345");
    // With MaxLength 2, "1" takes only the "3" of "345", giving "13". Locked then blocks even
    // backspace.
    EXPECT_EQ(box.text(), u"13");
    box.set(u"Locked", true);
    t.form->type(box, u"\b");
    EXPECT_EQ(box.text(), u"13");
}

TEST(Form, ValidateCanKeepTheFocus)
{
    LoggingForm t;
    auto& first = t.add(ControlKind::TextBox, u"First");
    auto& second = t.add(ControlKind::TextBox, u"Second");
    first.onValidate([](bool& cancel) { cancel = true; });
    t.form->setFocus(first);
    // The Validate handler cancels, so setFocus returns false and the focus stays on first.
    EXPECT_FALSE(t.form->setFocus(second));
    EXPECT_EQ(t.form->activeControl(), &first);
}

TEST(Application, ShownFormsAreListedUntilUnloaded)
{
    auto& application = forms::Application::current();
    // The application is shared by the whole process, so form counts are compared with the count
    // taken before.
    const size_t before = application.forms().size();
    auto form = std::make_shared<forms::Form>(u"Shown");
    std::vector<std::string> log;
    form->self().on(u"Load", [&](std::vector<Variant>&) { log.push_back("Load"); });
    form->self().on(u"Activate", [&](std::vector<Variant>&) { log.push_back("Activate"); });
    form->self().on(u"Unload", [&](std::vector<Variant>&) { log.push_back("Unload"); });
    form->show();
    EXPECT_TRUE(form->self().visible());
    ASSERT_EQ(application.forms().size(), before + 1);
    form->unload();
    EXPECT_EQ(application.forms().size(), before);
    // show() runs Load and then Activate, and unload() runs Unload.
    EXPECT_EQ(log, (std::vector<std::string> { "Load", "Activate", "Unload" }));
    // Each Application test ends by calling collect() on the shared application.
    application.collect();
}

TEST(Application, AFailedLoadLeavesNoWindow)
{
    auto& application = forms::Application::current();
    const size_t before = application.forms().size();
    auto form = std::make_shared<forms::Form>(u"Broken");
    // The Load handler throws, so show() passes the error on, the form is not listed and it is not
    // loaded.
    form->self().on(u"Load", [](std::vector<Variant>&) { throw AutomationError(err::FileNotFound); });
    EXPECT_EQ(errorOf([&] { form->show(); }), err::FileNotFound);
    EXPECT_EQ(application.forms().size(), before);
    EXPECT_FALSE(form->isLoaded());
    application.collect();
}

TEST(Application, TimersFireOnTheVirtualClock)
{
    auto& application = forms::Application::current();
    auto form = std::make_shared<forms::Form>(u"Timed");
    auto& fast = form->add(ControlKind::Timer, u"Fast");
    auto& slow = form->add(ControlKind::Timer, u"Slow");
    fast.set(u"Interval", 300);
    slow.set(u"Interval", 1000);
    std::vector<std::pair<std::string, int64_t>> fired;
    fast.onTimer([&] { fired.emplace_back("fast", application.now()); });
    slow.onTimer([&] { fired.emplace_back("slow", application.now()); });
    form->load();
    const int64_t start = application.now();
    application.tick(299);
    EXPECT_TRUE(fired.empty());
    // The clock ends at start + 1200. Fast fires at 300, 600, 900 and 1200, and slow fires at
    // 1000, so five timer events arrive in time order with slow fourth.
    application.tick(901);
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_EQ(fired[0], std::make_pair(std::string("fast"), start + 300));
    EXPECT_EQ(fired[2], std::make_pair(std::string("fast"), start + 900));
    EXPECT_EQ(fired[3], std::make_pair(std::string("slow"), start + 1000));
    EXPECT_EQ(fired[4], std::make_pair(std::string("fast"), start + 1200));
    fast.setEnabled(false);
    // With fast disabled, the clock moves from 1200 to 2200, and only slow's tick at 2000 fires,
    // making six.
    application.tick(1000);
    EXPECT_EQ(fired.size(), 6u);
    form->unload();
    application.collect();
}

TEST(ControlObject, PropertiesAreReachedLateBound)
{
    auto form = std::make_shared<forms::Form>(u"Test");
    auto& frame = form->add(ControlKind::Frame, u"Frame");
    // ControlObject reaches the frame's properties by name. Names ignore case, and an unknown name
    // raises UnknownMember.
    forms::ControlObject object(frame);
    object.put(u"Width", 1000);
    EXPECT_EQ(CDbl(object.get(u"width")), 1000);
    EXPECT_EQ(errorOf([&] { object.get(u"Nothing"); }), err::UnknownMember);
}
