// How the Qt binding presents a form's own properties and the looks of its controls:
// geometry, frame, background colours and text alignment.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "automation/Text.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"
#include "state/ModuleState.h"
#include "sticker/Frm0010Sticker.h"
#include "support/QtDesktopTest.h"

using namespace vm;
using forms::ControlKind;
using frontend::qt::FormWindow;

namespace {

// Converts by dividing by FormWindow::twipsPerPixel and rounding to the nearest pixel. If that
// ratio were 15, 4490 twips would give 299.33 and round to 299.
int px(double twips)
{
    return qRound(twips / FormWindow::twipsPerPixel());
}

// The low byte of a colour value is red, the next is green and the third is blue. So 0x0000FF is
// red and 0xFF0000 is blue.
QColor colourOf(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The sizes a window takes, resize by resize.
class SizeRecorder : public QObject {
public:
    // Every size the watched window reported in a Resize event, in the order they arrived.
    std::vector<QSize> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            seen.push_back(static_cast<QResizeEvent*>(event)->size());
        // Passes every event on to the base filter, so the recorder only watches and never blocks
        // a resize.
        return QObject::eventFilter(watched, event);
    }
};

// Every test builds its forms with newForm and ends each case with close, so no window is left
// over for the next case.
class QtFormPresentation : public test::QtDesktopTest<> {
protected:
    // A form of the given client size (twips) at 1200, 900, not yet shown.
    static std::shared_ptr<forms::Form> newForm(double width = 6000, double height = 3000)
    {
        auto form = std::make_shared<forms::Form>(u"Test");
        form->self().move(1200, 900);
        form->self().set(u"Width", width);
        form->self().set(u"Height", height);
        return form;
    }

    // Shows the form as code does and returns the window that presents it.
    static FormWindow& present(forms::Form& form)
    {
        form.show();
        // Lets the binding create and show the window before windowOf looks it up.
        frontend::qt::processPendingEvents();
        return windowOf(form);
    }

    // Where the window's frame stands and how large its client area is.
    static QRect placement(const QWidget& window) { return QRect(window.pos(), window.size()); }

    // Unloads the form and drains events, so its window is gone before the next case opens
    // another.
    static void close(forms::Form& form)
    {
        form.unload();
        frontend::qt::processPendingEvents();
    }
};

}  // namespace

TEST_F(QtFormPresentation, AWindowOpensWhereAndAsLargeAsTheModelSays)
{
    struct Case {
        double left, top, width, height;  // twips
    };
    // The third case puts 4490 and 2000 between whole pixels, which tests the rounding.
    const Case cases[] = {
        { 1200, 900, 7785, 4290 }, { 0, 0, 3000, 1500 },
        { 2000, 1000, 4490, 2000 },  // values between two pixels round to the nearer
    };
    for (const auto& c : cases) {
        auto form = newForm(c.width, c.height);
        form->self().move(c.left, c.top);
        auto& window = present(*form);
        // Each of the four model values is converted on its own, so rounding cannot build up
        // between them.
        EXPECT_EQ(placement(window), QRect(px(c.left), px(c.top), px(c.width), px(c.height)))
            << c.left << ", " << c.top << ", " << c.width << " x " << c.height;
        close(*form);
    }
}

TEST_F(QtFormPresentation, GeometryChangedByCodeAfterShowingMovesOrResizesTheWindow)
{
    struct Case {
        const char16_t* property;
        double twips;
        void (*expect)(QRect& placement, int pixels);
    };
    // Each expect function changes only the side of the placement that its property affects. The
    // rest of the window must stay where it was. The cases both widen and narrow the window.
    const Case cases[] = {
        { u"Width", 9000, [](QRect& r, int v) { r.setWidth(v); } },
        { u"Width", 2000, [](QRect& r, int v) { r.setWidth(v); } },
        { u"Height", 4500, [](QRect& r, int v) { r.setHeight(v); } },
        { u"Left", 1500, [](QRect& r, int v) { r.moveLeft(v); } },
        { u"Top", 750, [](QRect& r, int v) { r.moveTop(v); } },
    };
    // A fixed border must follow the model as well as a sizable one.
    for (const int16_t borderStyle : { int16_t { 2 }, int16_t { 1 } }) {
        for (const auto& c : cases) {
            auto form = newForm();
            form->self().set(u"BorderStyle", borderStyle);
            auto& window = present(*form);
            QRect expected = placement(window);
            // The expected rectangle is taken from the window before the property changes, then
            // has one side moved to the new pixel value.
            c.expect(expected, px(c.twips));
            form->self().set(c.property, c.twips);
            // The binding applies the model's change through pending events, so they must be
            // drained before checking.
            frontend::qt::processPendingEvents();
            EXPECT_EQ(placement(window), expected)
                << automation::toUtf8(c.property) << " " << c.twips << ", BorderStyle " << borderStyle;
            close(*form);
        }
    }
}

TEST_F(QtFormPresentation, MovingAndResizingByThePersonReachTheModel)
{
    auto form = newForm(6000, 3000);
    auto& window = present(*form);
    const QSize before = window.size();
    bool resized = false;
    // Records whether the model raised its Resize event after the person resized the window.
    form->self().on(u"Resize", [&](std::vector<automation::Variant>&) { resized = true; });
    SizeRecorder sizes;
    // The recorder goes on after the window is shown, so it sees only the resizes that follow.
    window.installEventFilter(&sizes);
    window.resize(500, 260);
    frontend::qt::processPendingEvents();
    EXPECT_EQ(window.size(), QSize(500, 260));
    // The model's twips, converted back, must give exactly the pixels the person chose.
    EXPECT_EQ(px(form->self().width()), 500);
    EXPECT_EQ(px(form->self().height()), 260);
    EXPECT_TRUE(resized);
    // While the model takes the new width and then the new height, the window never
    // bounces to a mix of new and old.
    for (const QSize& seen : sizes.seen)
        EXPECT_TRUE(seen == QSize(500, 260) || seen == before) << seen.width() << " x " << seen.height();

    window.move(40, 30);
    frontend::qt::processPendingEvents();
    EXPECT_EQ(px(form->self().left()), 40);
    EXPECT_EQ(px(form->self().top()), 30);
    EXPECT_EQ(window.pos(), QPoint(40, 30));
}

TEST_F(QtFormPresentation, TheBorderStyleAndBoxesChooseTheFrame)
{
    struct Case {
        int16_t borderStyle;
        bool minButton, maxButton;
        bool expectMinimise, expectMaximise, expectFixed, expectFrameless;
    };
    // Style 2 honours both boxes, and style 1 keeps a fixed size but still honours the boxes.
    // Style 3 shows neither box, style 5 is sizable without boxes, and style 0 is frameless and
    // fixed. Every case keeps the model's size and is visible.
    const Case cases[] = {
        { 2, true, true, true, true, false, false },
        { 2, false, true, false, true, false, false },
        { 1, false, false, false, false, true, false },
        { 1, true, false, true, false, true, false },
        { 3, true, true, false, false, true, false },  // a fixed dialog has neither box
        { 5, true, true, false, false, false, false },
        { 0, true, true, false, false, true, true },
    };
    for (const auto& c : cases) {
        auto form = newForm(6000, 3000);
        form->self().set(u"BorderStyle", c.borderStyle);
        form->self().set(u"MinButton", c.minButton);
        form->self().set(u"MaxButton", c.maxButton);
        auto& window = present(*form);
        const std::string what = "BorderStyle " + std::to_string(c.borderStyle) + " Min " + std::to_string(c.minButton)
            + " Max " + std::to_string(c.maxButton);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.expectMinimise) << what;
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.expectMaximise) << what;
        EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.expectFrameless) << what;
        // A window counts as fixed only when both its minimum and its maximum size equal its
        // current size.
        const bool fixed = window.minimumSize() == window.size() && window.maximumSize() == window.size();
        EXPECT_EQ(fixed, c.expectFixed) << what;
        EXPECT_EQ(window.size(), QSize(px(6000), px(3000))) << what;
        EXPECT_TRUE(window.isVisible()) << what;
        close(*form);
    }
}

TEST_F(QtFormPresentation, BackColorsArePaintedOnTheWindowAndItsControls)
{
    // By the low-byte-red rule in colourOf, this is red 0xFD, green 0xF8 and blue 0xE1.
    constexpr int32_t windowColour = 0xE1F8FD;
    struct Case {
        ControlKind kind;  // Form: the window's own background beside its controls
        int32_t backColor;
    };
    const Case cases[] = {
        { ControlKind::Form, windowColour },
        { ControlKind::Label, 0x00FF00 },
        { ControlKind::Frame, 0x0000FF },
        { ControlKind::CheckBox, 0xFF0000 },
        { ControlKind::OptionButton, 0x808000 },
    };
    for (const auto& c : cases) {
        auto form = newForm(6000, 3000);
        form->self().set(u"BackColor", windowColour);
        // The Form case still adds a label but leaves its colour unset, and samples the window
        // outside it.
        auto& control = form->add(c.kind == ControlKind::Form ? ControlKind::Label : c.kind, u"Probe");
        control.move(1500, 750);
        control.set(u"Width", 3000.0);
        control.set(u"Height", 900.0);
        if (c.kind != ControlKind::Form)
            control.set(u"BackColor", c.backColor);
        auto& window = present(*form);
        // Painted as the window shows it: a control that is not filled shows the window.
        const QImage picture = window.grab().toImage();
        const QWidget& probe = *window.widgetOf(control);
        // For Form, the sample point is (750, 375) twips, above and to the left of the probe at
        // (1500, 750), so it falls on the window itself. For a control, the point is 4 pixels in
        // from its right edge, halfway down, away from any caption or box drawn on the left.
        const QPoint at = c.kind == ControlKind::Form
            ? QPoint(px(750), px(375))
            : probe.mapTo(&window, QPoint(probe.width() - 4, probe.height() / 2));
        // The style may shade the inside of a frame a little.
        const QColor shown = picture.pixelColor(at);
        const QColor wanted = colourOf(c.backColor);
        // The largest difference across the three channels must stay within 8.
        const int difference = std::max({ std::abs(shown.red() - wanted.red()),
            std::abs(shown.green() - wanted.green()), std::abs(shown.blue() - wanted.blue()) });
        EXPECT_LE(difference, 8) << forms::kindName(c.kind) << ": " << shown.name().toStdString() << " for "
                                 << wanted.name().toStdString();
        close(*form);
    }
}

TEST_F(QtFormPresentation, AlignmentPlacesTheTextOfLabelsAndBoxes)
{
    struct Case {
        ControlKind kind;
        int16_t alignment;
        Qt::Alignment expected;
    };
    // Alignment 0 is left, 1 is right and 2 is centred.
    const Case cases[] = {
        { ControlKind::Label, 0, Qt::AlignLeft },
        { ControlKind::Label, 1, Qt::AlignRight },
        { ControlKind::Label, 2, Qt::AlignHCenter },
        { ControlKind::Label3D, 2, Qt::AlignHCenter },  // without a 3D model of its own: a plain label
        { ControlKind::TextBox, 1, Qt::AlignRight },
        { ControlKind::TextBox, 2, Qt::AlignHCenter },
    };
    for (const auto& c : cases) {
        const std::string what = std::string(forms::kindName(c.kind)) + " " + std::to_string(c.alignment);
        auto form = newForm(6000, 3000);
        auto& control = form->add(c.kind, u"Probe");
        control.move(300, 300);
        control.set(u"Width", 3000.0);
        control.set(u"Height", 450.0);
        // A white background lets the ink scan below tell the dark text apart.
        control.set(u"BackColor", int32_t { 0xFFFFFF });
        if (c.kind == ControlKind::TextBox)
            control.setText(u"Title");
        else
            control.setCaption(u"Title");
        control.set(u"Alignment", c.alignment);
        auto& window = present(*form);
        QWidget& widget = *window.widgetOf(control);
        // A text box is checked only by its alignment flag, and the ink scan is skipped.
        if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
            EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, c.expected) << what;
            close(*form);
            continue;
        }
        auto* label = qobject_cast<QLabel*>(&widget);
        ASSERT_NE(label, nullptr) << what;
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, c.expected) << what;
        // Where the ink of the text falls across the label.
        const QImage picture = label->grab().toImage();
        // Each bound starts outside the image, so the first dark pixel narrows both. If no pixel
        // is dark, inkRight stays below inkLeft and the assertion below fails.
        int inkLeft = picture.width();
        int inkRight = -1;
        for (int x = 0; x < picture.width(); ++x) {
            for (int y = 0; y < picture.height(); ++y) {
                // A pixel darker than half lightness counts as text ink.
                if (picture.pixelColor(x, y).lightness() < 128) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        }
        ASSERT_GE(inkRight, inkLeft) << what;
        const int marginLeft = inkLeft;
        const int marginRight = picture.width() - 1 - inkRight;
        // The text must sit within 3 pixels of the edge it aligns to. Centred text must have left
        // and right margins within 3 pixels of each other.
        if (c.expected == Qt::AlignLeft)
            EXPECT_LE(marginLeft, 3) << what;
        else if (c.expected == Qt::AlignRight)
            EXPECT_LE(marginRight, 3) << what;
        else
            EXPECT_LE(std::abs(marginLeft - marginRight), 3) << what;
        // Without this, a caption as wide as the label would pass every alignment.
        EXPECT_GT(std::max(marginLeft, marginRight), 20) << what;  // the text is narrower than the label
        close(*form);
    }
}

TEST_F(QtFormPresentation, TheStickerWindowOpensAtItsDesignAndWidensForItsSettings)
{
    auto sticker = sticker::Frm0010Sticker::present(settings::Edition::Current);
    frontend::qt::processPendingEvents();
    FormWindow* window = nullptr;
    // Looks among the top-level windows for the one whose form is this sticker.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* candidate = dynamic_cast<FormWindow*>(widget); candidate && &candidate->form() == sticker.get())
            window = candidate;
    }
    ASSERT_NE(window, nullptr);
    auto& self = sticker->self();
    EXPECT_EQ(placement(*window), QRect(px(self.left()), px(self.top()), px(self.width()), px(self.height())));
    // The sticker window has neither box and a fixed size.
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    // 0xE1F8FD is read with red in the low byte, just as the form's BackColor is.
    EXPECT_EQ(window->palette().color(QPalette::Window), colourOf(0xE1F8FD));
    auto* title = qobject_cast<QLabel*>(window->widgetOf(sticker->control(u"Label1")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // "Setting " shows the settings panel beside the text lines and widens the window to
    // hold it; pressed again, it narrows the window back.
    const int narrow = window->width();
    QWidget* setting = window->widgetOf(sticker->control(u"JeweledButton1"));
    QTest::mouseClick(setting, Qt::LeftButton);
    frontend::qt::processPendingEvents();
    EXPECT_TRUE(sticker->control(u"Frame1").visible());
    // After the click the window is wider and still matches the model's width, and it stays fixed
    // at its new size.
    EXPECT_EQ(window->width(), px(self.width()));
    EXPECT_GT(window->width(), narrow);
    EXPECT_EQ(window->minimumSize(), window->size());
    QTest::mouseClick(setting, Qt::LeftButton);
    frontend::qt::processPendingEvents();
    EXPECT_EQ(window->width(), narrow);
}
