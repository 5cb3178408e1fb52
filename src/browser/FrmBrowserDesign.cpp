// The preview window's design table: every control with its caption, geometry (twips)
// and initial state.
#include "browser/BrowserTexts.h"
#include "browser/FrmBrowser.h"
#include "forms/Design.h"

namespace vm::browser {

using forms::captioned;
using forms::Control;
using forms::ControlKind;
using forms::place;
using settings::Edition;

namespace {

constexpr int32_t WindowColour = 0xC0E0FF;
constexpr int16_t Centred = 2;

}  // namespace

void FrmBrowser::design()
{
    self().setCaption(texts::FormCaption);
    self().set(u"BackColor", WindowColour);
    self().set(u"WindowState", int16_t { 2 });  // maximised
    self().set(u"Width", 28800.0);
    self().set(u"Height", 16200.0);
    self().setVisible(false);

    auto& browserControl = place(add(ControlKind::WebBrowser, u"brwWebBrowser"), 0, 390, 28800, 15810);
    browserControl.set(u"BackColor", int32_t { 0xFFFFFF });  // a page's own white
    m_browserControl = std::make_unique<WebBrowserControl>(createWebBrowser());
    browserControl.setDelegate(m_browserControl.get());

    auto& preview
        = captioned(place(add(ControlKind::CommandButton, u"JeweledButton1"), 60, 0, 1215, 375), texts::PreViewButton);
    preview.set(u"ToolTipText", std::u16string(texts::PrintDialogTip));
    captioned(place(add(ControlKind::Label, u"Label1"), 1440, 60, 465, 225), texts::Zoom);
    if (m_edition == Edition::Current) {
        // Read from the form's storage, which holds no caption: each shows its own name.
        for (auto [name, left] : { std::pair { u"SpLebal2", 2010.0 }, std::pair { u"SpLebal1", 2370.0 } }) {
            auto& label = place(add(ControlKind::Label3D, name), left, 30, 345, 345);
            m_labels.push_back(std::make_unique<controls::SpLebal>(label));
            m_labels.back()->readProperties(controls::PropertyBag {});
        }
        captioned(place(add(ControlKind::Label, u"LVer"), 2760, 90, 495, 255), texts::Revision);
    } else {
        captioned(place(add(ControlKind::CommandButton, u"SpLebal2"), 2010, 30, 345, 345), texts::ZoomOutButton);
        captioned(place(add(ControlKind::CommandButton, u"SpLebal1"), 2370, 30, 345, 345), texts::ZoomInButton);
    }
    auto& preViewLabel = captioned(place(add(ControlKind::Label, u"lb1"), 3240, 0, 1365, 345), texts::PreViewLabel);
    preViewLabel.set(u"FontName", std::u16string(texts::PreViewFont));
    preViewLabel.set(u"Alignment", Centred);
    preViewLabel.set(u"BackColor", WindowColour);  // transparent on the window's colour

    designPrintControls();

    add(ControlKind::CommandButton, u"Command1").setVisible(false);
}

void FrmBrowser::designPrintControls()
{
    auto& frame = place(add(ControlKind::Frame, u"Frame1"), 28800 - 4155 - 260, 0, 4155, 375);
    frame.set(u"BackColor", WindowColour);
    auto& calculator = place(add(ControlKind::Image, u"Image1", std::nullopt, &frame), 30, 30, 225, 300);
    calculator.set(u"ToolTipText", std::u16string(texts::Calculator));
    captioned(place(add(ControlKind::Label, u"Label3", std::nullopt, &frame), 480, 90, 1005, 210), texts::Copies);
    auto& copies = place(add(ControlKind::TextBox, u"Text3", std::nullopt, &frame), 1530, 60, 495, 285);
    copies.set(u"Alignment", Centred);
    copies.set(u"MaxLength", int32_t { 2 });
    copies.setText(texts::OneCopy);
    auto& scroll = place(add(ControlKind::VScrollBar, u"VScroll1", std::nullopt, &frame), 2040, 30, 225, 330);
    scroll.set(u"Min", int32_t { 1 });
    scroll.set(u"Max", int32_t { 100 });
    scroll.setValue(99);
    auto& print = captioned(
        place(add(ControlKind::CommandButton, u"CmdPrint", std::nullopt, &frame), 2310, 0, 915, 375), texts::Print);
    print.set(u"ToolTipText", std::u16string(texts::PrintDialogTip));
    captioned(place(add(ControlKind::CommandButton, u"JeExit", std::nullopt, &frame), 3240, 0, 915, 375), texts::Exit);
}

}  // namespace vm::browser
