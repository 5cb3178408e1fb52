#include <gtest/gtest.h>

#include "automation/Conversions.h"
#include "automation/Text.h"
#include "controls/SpLebal.h"
#include "forms/Form.h"

namespace vm::controls {
namespace {

using forms::ControlKind;

// Every caption is as high as this, however long.
class FixedMetrics final : public TextMetrics {
public:
    int wrappedHeight(std::u16string_view, const FontSpec&, int) const override { return 13; }
};

class Events final : public SpLebalClient, public forms::FormObserver {
public:
    void redrawn() override { log.push_back(u"redrawn"); }
    void propertyChanged(forms::Control&, std::u16string_view property) override
    {
        log.push_back(u"changed " + std::u16string(property));
    }
    void popupRequested(forms::Control&, double, double) override { }
    std::vector<std::u16string> log;
};

struct Fixture {
    // A 345-twip square at 15 twips a pixel: 23 by 23 pixels.
    Fixture()
    {
        control.set(u"Width", 345.0);
        control.set(u"Height", 345.0);
        label.setTextMetrics(&metrics);
    }
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>(u"frmBrowser");
    forms::Control& control = form->add(ControlKind::Label3D, u"SpLebal1");
    SpLebal label { control };
    FixedMetrics metrics;
};

std::vector<TextCall> texts(const Drawing& drawing)
{
    std::vector<TextCall> found;
    for (const auto& call : drawing) {
        if (const auto* text = std::get_if<TextCall>(&call))
            found.push_back(*text);
    }
    return found;
}

std::vector<int32_t> borderColours(const SpLebal& label)
{
    return { label.lineTop().borderColor, label.lineLeft().borderColor, label.lineBottom().borderColor,
        label.lineRight().borderColor };
}

TEST(SpLebal, StoredInstanceWithoutCaptionShowsItsNameWrappedAndCentredWithSunkenBorder)
{
    Fixture f;
    f.label.readProperties(PropertyBag {});
    f.label.paint();
    EXPECT_EQ(f.control.caption(), u"SpLebal1");
    EXPECT_EQ(f.label.captionStyle(), 2);
    EXPECT_TRUE(f.label.down3D());
    EXPECT_EQ(borderColours(f.label),
        (std::vector<int32_t> {
            syscolor::ButtonShadow, syscolor::ButtonShadow, syscolor::Highlight3D, syscolor::Highlight3D }));
    const auto shown = texts(f.label.drawing());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, u"SpLebal1");
    EXPECT_EQ(shown[0].flags, textflag::Center | textflag::WordBreak);
    EXPECT_EQ(shown[0].colour, rgbOf(syscolor::ButtonText));
    EXPECT_EQ(shown[0].font.name, u"MS Sans Serif");
    // Centred in 23 pixels a caption 13 high starts at (23 - 13) / 2 = 5.
    EXPECT_EQ(shown[0].rect, (PixelRect { 8, 5, 15, 18 }));
}

TEST(SpLebal, PlacedNewItKeepsStyleOneThroughStorageOnly)
{
    Fixture f;
    f.label.initProperties();
    EXPECT_EQ(f.label.captionStyle(), 1);
    PropertyBag bag;
    f.label.writeProperties(bag);
    EXPECT_EQ(bag.keys(), (std::vector<std::u16string> { u"CaptionStyle" }));
}

TEST(SpLebal, PropertiesAreStoredAndReadInTheirOrder)
{
    Fixture f;
    const std::pair<std::u16string_view, automation::Variant> changes[]
        = { { u"View3D", int32_t { 1 } }, { u"ForeColor", int32_t { 255 } }, { u"FontBold", true },
              { u"BackColor", int32_t { 0xFF00 } }, { u"Down3D", false }, { u"CaptionStyle", int32_t { 0 } },
              { u"HotKeyCaption", u"F5" }, { u"Caption", u"Zoom in" } };
    for (const auto& [name, value] : changes)
        f.control.set(name, value);
    PropertyBag bag;
    f.label.writeProperties(bag);
    EXPECT_EQ(bag.keys(),
        (std::vector<std::u16string> { u"Caption", u"HotKeyCaption", u"CaptionStyle", u"Down3D", u"BackColor", u"Font",
            u"ForeColor", u"View3D" }));

    Fixture copy;
    copy.label.readProperties(bag);
    for (const auto& name : SpLebal::Properties)
        EXPECT_EQ(automation::compareVariants(copy.control.get(name), f.control.get(name)), 0)
            << automation::toUtf8(name);
}

TEST(SpLebal, BorderFollowsView3DAndOtherValuesKeepIt)
{
    Fixture f;
    const std::vector<int32_t> raised { syscolor::Highlight3D, syscolor::Highlight3D, syscolor::ButtonShadow,
        syscolor::ButtonShadow };
    const std::vector<int32_t> flat(4, syscolor::ButtonFace);
    struct Case {
        int32_t view3D;
        std::vector<int32_t> colours;
    };
    const Case cases[] = { { 1, raised }, { 7, raised }, { 2, flat }, { -1, flat } };
    for (const auto& c : cases) {
        f.control.set(u"View3D", c.view3D);
        EXPECT_EQ(borderColours(f.label), c.colours) << c.view3D;
    }
}

TEST(SpLebal, FlatBorderIsDrawnInTheBackground)
{
    Fixture f;
    f.control.set(u"BackColor", int32_t { 0x123456 });
    f.control.set(u"View3D", int32_t { 2 });
    const Drawing drawing = f.label.drawing();
    ASSERT_EQ(drawing.size(), 7u);
    EXPECT_EQ(std::get<FillCall>(drawing[0]).colour, 0x123456);
    for (size_t i = 3; i < 7; ++i)
        EXPECT_EQ(std::get<LineCall>(drawing[i]).colour, rgbOf(syscolor::ButtonFace));
}

TEST(SpLebal, EachCaptionStylePlacesBothTexts)
{
    using namespace textflag;
    struct Case {
        int32_t style;
        uint32_t caption;
        uint32_t hotKey;
        int top;
    };
    const Case cases[] = {
        { 0, Left | VCenter | SingleLine, Right | VCenter | SingleLine, 8 },
        { 1, Center | VCenter | SingleLine, Right | VCenter | SingleLine, 8 },
        { 2, Center | WordBreak, Right | Bottom | SingleLine, 5 },
    };
    Fixture f;
    f.control.set(u"HotKeyCaption", u"F5");
    for (const auto& c : cases) {
        f.control.set(u"CaptionStyle", c.style);
        const auto shown = texts(f.label.drawing());
        ASSERT_EQ(shown.size(), 2u) << c.style;
        EXPECT_EQ(shown[0].flags, c.caption) << c.style;
        EXPECT_EQ(shown[1].text, u"F5");
        EXPECT_EQ(shown[1].flags, c.hotKey) << c.style;
        EXPECT_EQ(shown[0].rect, (PixelRect { 8, c.top, 15, 23 - c.top })) << c.style;
    }
}

TEST(SpLebal, UnknownCaptionStyleClearsAndDrawsNoText)
{
    Fixture f;
    f.control.set(u"CaptionStyle", int32_t { 5 });
    const Drawing drawing = f.label.drawing();
    EXPECT_TRUE(texts(drawing).empty());
    EXPECT_EQ(std::get<FillCall>(drawing[0]), (FillCall { PixelRect { 0, 0, 23, 23 }, rgbOf(syscolor::ButtonFace) }));
}

TEST(SpLebal, ResizeMovesTheLinesToTheEdges)
{
    Fixture f;
    f.control.set(u"Width", 600.0);
    EXPECT_EQ(f.label.lineTop(), (LineShape { 0, 0, 599, 0, f.label.lineTop().borderColor }));
    EXPECT_EQ(f.label.lineLeft(), (LineShape { 0, 0, 0, 344, f.label.lineLeft().borderColor }));
    EXPECT_EQ(f.label.lineRight(), (LineShape { 599, 0, 599, 345, f.label.lineRight().borderColor }));
    EXPECT_EQ(f.label.lineBottom(), (LineShape { 30, 344, 600, 344, f.label.lineBottom().borderColor }));
    // In pixels the right line is the last column and the bottom one the last row.
    const Drawing drawing = f.label.drawing();
    EXPECT_EQ(std::get<LineCall>(drawing[drawing.size() - 1]).x1, 39);
    EXPECT_EQ(std::get<LineCall>(drawing[drawing.size() - 2]).y1, 22);
}

TEST(SpLebal, Down3DIsReportedButDoesNotRedraw)
{
    Fixture f;
    Events events;
    f.label.setClient(&events);
    f.form->setObserver(&events);
    f.control.set(u"Down3D", false);
    EXPECT_EQ(events.log, (std::vector<std::u16string> { u"changed Down3D" }));
    events.log.clear();
    f.control.set(u"Caption", u"In");
    EXPECT_EQ(events.log, (std::vector<std::u16string> { u"redrawn", u"changed Caption" }));
    f.form->setObserver(nullptr);
}

TEST(SpLebal, ReleaseOfAnyButtonRaisesClickOnce)
{
    for (int16_t button : { forms::mouse::Left, forms::mouse::Right, forms::mouse::Middle }) {
        Fixture f;
        std::vector<std::u16string> raised;
        f.control.onClick([&] { raised.push_back(u"Click"); });
        f.form->click(f.control, button);
        EXPECT_EQ(raised, (std::vector<std::u16string> { u"Click" })) << button;
    }
}

TEST(SpLebal, PressAloneRaisesNothing)
{
    Fixture f;
    bool clicked = false;
    f.control.onClick([&] { clicked = true; });
    std::vector<automation::Variant> press { forms::mouse::Right, int16_t { 0 }, 10.0f, 10.0f };
    f.control.raise(u"MouseDown", press);
    EXPECT_FALSE(clicked);
}

TEST(SpLebal, ReleaseOutsideRaisesNothing)
{
    Fixture f;
    bool clicked = false;
    f.control.onClick([&] { clicked = true; });
    std::vector<automation::Variant> release { forms::mouse::Right, int16_t { 0 }, 400.0f, 10.0f };
    f.control.raise(u"MouseUp", release);
    EXPECT_FALSE(clicked);
}

TEST(SpLebal, TextsOutsideTheCodePageShowAsQuestionMarks)
{
    Fixture f;
    f.control.set(u"Caption", u"Zoom \u4E2D");
    EXPECT_EQ(texts(f.label.drawing())[0].text, u"Zoom ?");
    EXPECT_EQ(f.control.caption(), u"Zoom \u4E2D");
}

}  // namespace
}  // namespace vm::controls
