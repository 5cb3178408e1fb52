// The sticker window's design table: every control with its caption, font, geometry
// (twips) and initial state.
#include "forms/Design.h"
#include "sticker/Frm0010Sticker.h"
#include "sticker/StickerTexts.h"

namespace vm::sticker {

using forms::captioned;
using forms::Control;
using forms::ControlKind;
using forms::place;

namespace {

constexpr int32_t WindowColour = 0xE1F8FD;
// Named values for the Alignment and BorderStyle properties set below.
constexpr int16_t Centred = 2;
constexpr int16_t FixedSingle = 1;
// Left edges of the five numbered options, 645 twips apart starting at 90.
constexpr double OptionLefts[] = { 90, 735, 1380, 2025, 2670 };
// Captions for the numbered options and the line labels; index i-1 holds the digit for option i.
constexpr const char16_t* Digits[] = { u"1", u"2", u"3", u"4", u"5" };

// Returns the same control, so it can be nested around captioned and place.
Control& font(Control& control, std::u16string_view name, double size, bool bold)
{
    control.set(u"FontName", std::u16string(name));
    control.set(u"FontSize", size);
    control.setFontBold(bold);
    return control;
}

// Five options numbered 1 to 5 in a row across their frame.
void numberedOptions(forms::Form& form, const char16_t* name, Control& frame)
{
    // Each option has the same top and size; the fifth ends at 2670 + 465 = 3135, inside Frame2's
    // width of 3255.
    for (int i = 1; i <= 5; ++i)
        captioned(place(form.add(ControlKind::OptionButton, name, i, &frame), OptionLefts[i - 1], 240, 465, 255),
            Digits[i - 1]);
}

}  // namespace

// Builds the whole window at 7785 by 4290 twips; loadWindow later resets the width through
// fitWidth.
void Frm0010Sticker::design()
{
    self().setCaption(texts::FormCaption);
    self().set(u"BackColor", WindowColour);
    self().set(u"Width", 7785.0);
    self().set(u"Height", 4290.0);
    self().set(u"BorderStyle", FixedSingle);
    self().set(u"MinButton", false);
    self().set(u"MaxButton", false);
    // The window stays hidden until present() calls show.
    self().setVisible(false);

    // Label1 starts at -3450 and is 11625 wide, so its centred text has its middle at -3450 +
    // 5812.5 = 2362.5, over the text frame.
    auto& title = font(captioned(place(add(ControlKind::Label, u"Label1"), -3450, 30, 11625, 555), texts::Title),
        texts::TitleFont, 24, false);
    title.set(u"Alignment", Centred);

    designTextLines();

    // Frame3 holds the profile options OPss(1) to OPss(5) under the settings caption.
    auto& profiles = captioned(place(add(ControlKind::Frame, u"Frame3"), 30, 3000, 4335, 615), texts::SettingFrame);
    numberedOptions(*this, u"OPss", profiles);

    // Shows or hides the settings panel through toggleSettings.
    captioned(place(add(ControlKind::CommandButton, u"JeweledButton1"), 3630, 3660, 735, 645), texts::SettingButton);
    auto& show = captioned(place(add(ControlKind::CommandButton, u"JBshow"), 90, 3720, 1410, 465), texts::Show);
    show.set(u"ToolTipText", std::u16string(texts::ShowTip));
    auto& exit = captioned(place(add(ControlKind::CommandButton, u"CmdExit"), 1560, 3720, 1410, 465), texts::Exit);
    exit.set(u"ToolTipText", std::u16string(texts::ExitTip));

    designSettingsPanel();
}

void Frm0010Sticker::designTextLines()
{
    // Labels stand level with the box they name and are sized for one line of their font.
    auto& frame = place(add(ControlKind::Frame, u"Frame4"), 30, 600, 4335, 2415);
    const int numberLabels[] = { 11, 7, 4, 6, 10 };
    for (int k = 0; k < 5; ++k) {
        // Rows are 315 apart, each box's height, so the lines start at 300, 615, 930, 1245 and
        // 1560; the last ends at 1875, above the count row at 1980.
        const double top = 300 + k * 315;
        place(add(ControlKind::TextBox, u"Atxt", k, &frame), 270, top, 3915, 315);
        font(captioned(
                 place(add(ControlKind::Label, u"lb", numberLabels[k], &frame), 90, top + 15, 165, 285), Digits[k]),
            texts::LabelFont, 12, true);
    }
    font(captioned(place(add(ControlKind::Label, u"lb", 0, &frame), 150, 2040, 1935, 285), texts::NoOfSticker),
        texts::LabelFont, 12, true);
    // MaxLength 4 keeps the wanted count to four characters, at most 9999 when all are digits.
    place(add(ControlKind::TextBox, u"TxNos", std::nullopt, &frame), 2250, 1980, 765, 345)
        .set(u"MaxLength", int32_t { 4 });
    // lb(2) is the caption stickersWanted overwrites with rows times Col.
    font(captioned(place(add(ControlKind::Label, u"lb", 2, &frame), 3180, 2040, 1035, 285), texts::StickerCount),
        texts::LabelFont, 12, true);
}

void Frm0010Sticker::designSettingsPanel()
{
    // Frame1 starts 15 twips right of Frame4's edge (30 + 4335 = 4365) and is hidden until
    // toggleSettings shows it.
    auto& panel = captioned(place(add(ControlKind::Frame, u"Frame1"), 4380, 600, 3375, 3675), texts::SettingFrame);
    panel.setVisible(false);
    // Each setting pairs a text box with the lb index of its label and the label's left edge.
    struct Setting {
        const char16_t* box;
        int label;
        double labelLeft;
        std::u16string_view caption;
    };
    const Setting settings[] = {
        { u"TxSp", 8, 960, texts::SpaceLabel },
        { u"TxCol", 3, 990, texts::ColLabel },
        { u"TxRow", 5, 960, texts::RowLabel },
        { u"TxBlank", 1, 960, texts::BlankLineLabel },
        { u"TxMaxFLenth", 9, 960, texts::MaxFieldLengthLabel },
    };
    // Boxes stack 345 apart from 330, so the five rows start at 330, 675, 1020, 1365 and 1710; the
    // last ends at 2055, above Frame2 at 2250.
    double top = 330;
    for (const auto& setting : settings) {
        place(add(ControlKind::TextBox, setting.box, std::nullopt, &panel), 180, top, 705, 345);
        font(captioned(
                 place(add(ControlKind::Label, u"lb", setting.label, &panel), setting.labelLeft, top + 45, 2340, 255),
                 setting.caption),
            texts::LabelFont, 11.25, false);
        top += 345;
    }

    auto& fields = captioned(
        place(add(ControlKind::Frame, u"Frame2", std::nullopt, &panel), 60, 2250, 3255, 615), texts::MaxFieldFrame);
    numberedOptions(*this, u"OPF", fields);
    // OPF(1) starts chosen, matching FieldCount's initial value of 1.
    control(u"OPF", 1).setValue(1);

    auto& normal
        = captioned(place(add(ControlKind::OptionButton, u"Op", 0, &panel), 120, 2970, 2145, 255), texts::Normal);
    // Op(0), the normal style, starts chosen; input() reads only this option to pick the style.
    normal.setValue(1);
    captioned(place(add(ControlKind::OptionButton, u"Op", 1, &panel), 120, 3300, 2145, 255), texts::Condensed);
    captioned(
        place(add(ControlKind::CommandButton, u"CmdSave", std::nullopt, &panel), 1890, 3090, 1395, 495), texts::Save);
}

}  // namespace vm::sticker
