// The report window's design table: every control with its caption, geometry (twips)
// and initial state.
#include "automation/Text.h"
#include "forms/Design.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using forms::captioned;
using forms::Control;
using forms::ControlKind;
using forms::place;

void FrmReport::design()
{
    self().setCaption(texts::FormCaption);
    self().set(u"WindowState", int16_t { 2 });  // maximised
    self().set(u"Width", 28800.0);
    self().set(u"Height", 16200.0);
    self().setVisible(false);

    auto& rt1 = place(add(ControlKind::RichTextBox, u"Rt1"), 15, 500, 28700, 14950);
    rt1.setDelegate(&m_rt1Control);
    m_rt1.setFontSize(11.25);
    m_rt1.setLocked(true);

    designTopBar();
    designBottomBar();
    designRecentFiles();
    designFindBar();
    designColourPanel();
    designPrintPanel();

    auto& exelExport
        = captioned(place(add(ControlKind::CommandButton, u"CmdExelExp"), 12000, 60, 1400, 375), texts::ExelExport);
    exelExport.setVisible(false);
    auto& rt3 = add(ControlKind::RichTextBox, u"RT3");
    rt3.setDelegate(&m_rt3Control);
    m_rt3.setVisible(false);
    auto& rtBox = add(ControlKind::RichTextBox, u"RTBox");
    rtBox.setDelegate(&m_rtBoxControl);
    m_rtBox.setVisible(false);
    add(ControlKind::CommonDialog, u"CommonDialog1");
    auto& timer = add(ControlKind::Timer, u"Timer1");
    timer.set(u"Interval", int32_t { 300 });

    auto& menu = captioned(add(ControlKind::Menu, u"AQ"), u"AQ");
    menu.setVisible(false);
    captioned(add(ControlKind::MenuItem, u"cccc", std::nullopt, &menu), texts::Copy);
    captioned(add(ControlKind::MenuItem, u"pppp", std::nullopt, &menu), texts::Paste);
    captioned(add(ControlKind::MenuItem, u"sep", std::nullopt, &menu), u"-");
    captioned(add(ControlKind::MenuItem, u"ht", std::nullopt, &menu), texts::HighlightText);
}

void FrmReport::designTopBar()
{
    const std::u16string_view captions[] = { texts::First, texts::Back, texts::Next, texts::Last };
    const char16_t* names[] = { u"CmdFst", u"CmdBck", u"CmdNxt", u"CmdLast" };
    for (int i = 0; i < 4; ++i) {
        auto& button
            = captioned(place(add(ControlKind::CommandButton, names[i]), 60 + i * 1000, 60, 950, 375), captions[i]);
        button.setEnabled(false);
    }
    place(add(ControlKind::Label, u"LBPage"), 4100, 120, 600, 255);
    // "Cont.. " and "Edit" share their left edge, one above the other.
    auto& edit = captioned(place(add(ControlKind::CheckBox, u"Check2"), 21000, 250, 1000, 240), texts::Edit);
    edit.setValue(0);
    captioned(place(add(ControlKind::CheckBox, u"Check3"), 21000, 10, 1000, 240), texts::Continuous);
    auto& calculator = place(add(ControlKind::Image, u"Image1"), 20600, 60, 375, 375);
    calculator.set(u"ToolTipText", std::u16string(texts::Calculator));
    captioned(place(add(ControlKind::Label, u"lb1"), 13000, 60, 2400, 375), texts::PreView);
    auto& changed = place(add(ControlKind::Label, u"LbFileChanged"), 15500, 20, 5000, 470);
    changed.set(u"ForeColor", int32_t { 255 });
    changed.setVisible(false);
    auto& print = captioned(place(add(ControlKind::CommandButton, u"CmdPrint"), 26000, 60, 1100, 375), texts::Print);
    print.set(u"ToolTipText", std::u16string(texts::PrintToolTip));
    captioned(place(add(ControlKind::CommandButton, u"JeExit"), 27400, 60, 1100, 375), texts::Exit);
    auto& zoom = captioned(place(add(ControlKind::CommandButton, u"Command2"), 5000, 60, 1000, 375), texts::Zoom);
    zoom.setVisible(false);
}

void FrmReport::designBottomBar()
{
    auto& bar = place(add(ControlKind::Frame, u"Frame8"), 30, 15450, 28600, 600);
    captioned(place(add(ControlKind::CommandButton, u"JeweledButton1", std::nullopt, &bar), 100, 120, 1100, 375),
        texts::Export);
    captioned(
        place(add(ControlKind::CommandButton, u"CmdImport", std::nullopt, &bar), 1300, 120, 1100, 375), texts::Import);
    auto& visual = captioned(
        place(add(ControlKind::CheckBox, u"Check1", std::nullopt, &bar), 2500, 160, 900, 300), texts::Visual);
    visual.setValue(1);
    captioned(place(add(ControlKind::Label3D, u"SpLebal3", std::nullopt, &bar), 3600, 160, 700, 300), texts::Goto);
    place(add(ControlKind::TextBox, u"Text2", std::nullopt, &bar), 4350, 140, 800, 330);
    captioned(place(add(ControlKind::Label, u"Label7", std::nullopt, &bar), 5400, 160, 1300, 300), texts::SearchString);
    place(add(ControlKind::TextBox, u"Text4", std::nullopt, &bar), 6750, 140, 3000, 330);
    captioned(place(add(ControlKind::Label, u"Label8", std::nullopt, &bar), 10000, 160, 800, 300), texts::Window);
    captioned(place(add(ControlKind::CommandButton, u"CmdSavePdf", std::nullopt, &bar), 11000, 120, 1600, 375),
        texts::SaveAsPdf);
    // Checked, the front end shows the page as the printer engine prints it.
    captioned(
        place(add(ControlKind::CheckBox, u"ChPaper", std::nullopt, &bar), 12800, 160, 1500, 300), texts::PaperView);
    captioned(place(add(ControlKind::CommandButton, u"CmdPrintPaper", std::nullopt, &bar), 14400, 120, 2000, 375),
        texts::PrintAsOnPaper);
    place(add(ControlKind::Label, u"LbPageNo", std::nullopt, &bar), 26000, 160, 2000, 300);
}

void FrmReport::designColourPanel()
{
    auto& panel = captioned(place(add(ControlKind::Frame, u"Frame6"), 9000, 1500, 6500, 5600), texts::ColorSetting);
    panel.setVisible(false);
    const double sampleSizes[] = { 20.25, 12, 12, 9, 8.25, 8.25, 8.25 };
    for (int i = 0; i < 7; ++i) {
        const double top = 300 + i * 520;
        auto& box = place(add(ControlKind::TextBox, u"TXt", i, &panel), 200, top, 700, 400);
        box.set(u"Locked", true);
        auto& sample = captioned(
            place(add(ControlKind::Label, u"Lb", i, &panel), 1000, top, 2800, 400), texts::SampleCaptions[i]);
        if (i < 4) {
            sample.set(u"FontName", u"Courier New");
            sample.set(u"FontSize", sampleSizes[i]);
            sample.setFontBold(i == 0 || i == 1);
        }
    }
    auto& normal = control(u"TXt", 2);
    normal.setEnabled(false);
    normal.set(u"BackColor", int32_t { 0 });
    captioned(place(add(ControlKind::CheckBox, u"ChSearch", std::nullopt, &panel), 4000, 300 + 5 * 520, 900, 300),
        texts::BoldOption);
    captioned(place(add(ControlKind::CheckBox, u"ChHighlighte", std::nullopt, &panel), 4000, 300 + 6 * 520, 900, 300),
        texts::BoldOption);
    captioned(
        place(add(ControlKind::CheckBox, u"ChL", std::nullopt, &panel), 200, 4000, 1400, 300), texts::MinusOneLine);
    captioned(place(add(ControlKind::CheckBox, u"Check5", std::nullopt, &panel), 1800, 4000, 2600, 300),
        texts::VisibleLocalDos);
    captioned(place(add(ControlKind::CheckBox, u"Chtear", std::nullopt, &panel), 200, 4600, 900, 300), texts::Tear);
    captioned(
        place(add(ControlKind::Label, u"Label11", std::nullopt, &panel), 1200, 4400, 3000, 250), texts::TearHeading);
    auto& tearIn = place(add(ControlKind::ComboBox, u"Comtear", std::nullopt, &panel), 2000, 4650, 800, 315);
    tearIn.set(u"Style", int16_t { 2 });
    for (int i = 0; i <= 17; ++i)
        tearIn.addItem(automation::ascii(std::to_string(i)));
    auto& tearOut = place(add(ControlKind::ComboBox, u"ComtearOut", std::nullopt, &panel), 3200, 4650, 800, 315);
    tearOut.set(u"Style", int16_t { 2 });
    for (int i = 0; i <= 25; ++i)
        tearOut.addItem(automation::ascii(std::to_string(i)));
    if (m_edition == settings::Edition::First) {
        tearIn.setVisible(false);
        tearOut.setVisible(false);
        control(u"Label11").setVisible(false);
    }
    captioned(place(add(ControlKind::CommandButton, u"Command3", std::nullopt, &panel), 6100, 0, 375, 300),
        texts::ClosePanel);
}

void FrmReport::designPrintPanel()
{
    auto& panel = place(add(ControlKind::Frame, u"Frame1"), 8000, 2000, 7500, 6200);
    panel.setVisible(false);

    auto& printer = captioned(
        place(add(ControlKind::Frame, u"Frame2", std::nullopt, &panel), 100, 100, 7300, 1200), texts::PrinterGroup);
    captioned(place(add(ControlKind::Label, u"LaDefult", std::nullopt, &printer), 100, 250, 7000, 255),
        texts::DefaultPrinter);
    captioned(
        place(add(ControlKind::Label, u"Label1", std::nullopt, &printer), 100, 650, 1400, 255), texts::SelectPrinter);
    place(add(ControlKind::ComboBox, u"CboPrinters", std::nullopt, &printer), 1600, 600, 5500, 315)
        .set(u"Style", int16_t { 2 });

    auto& mode = place(add(ControlKind::Frame, u"Frame4", std::nullopt, &panel), 100, 1400, 3600, 2300);
    captioned(place(add(ControlKind::Label, u"Label2", std::nullopt, &mode), 100, 100, 800, 255), texts::Mode);
    auto& localDos
        = captioned(place(add(ControlKind::OptionButton, u"OptDosLocal", std::nullopt, &mode), 100, 400, 1100, 300),
            texts::LocalDos);
    localDos.setVisible(false);
    captioned(
        place(add(ControlKind::OptionButton, u"OptCharMode", std::nullopt, &mode), 1250, 400, 900, 300), texts::Dos);
    captioned(place(add(ControlKind::OptionButton, u"OptWinMode", std::nullopt, &mode), 2200, 400, 1200, 300),
        texts::Windows);
    auto& pitch = place(add(ControlKind::Frame, u"Frame7", std::nullopt, &mode), 100, 800, 3400, 1400);
    auto& draft = captioned(
        place(add(ControlKind::CheckBox, u"ChDraft", std::nullopt, &pitch), 100, 100, 1000, 300), texts::Draft);
    draft.setValue(1);
    captioned(place(add(ControlKind::CheckBox, u"Ch10", std::nullopt, &pitch), 1200, 100, 1000, 300), texts::Cpi10);
    captioned(place(add(ControlKind::CheckBox, u"Ch17", std::nullopt, &pitch), 100, 500, 2400, 300), texts::Cpi17);
    captioned(place(add(ControlKind::CheckBox, u"Ch12", std::nullopt, &pitch), 100, 900, 2400, 300), texts::Cpi12);

    auto& windowsFrame = place(add(ControlKind::Frame, u"FrmWin", std::nullopt, &panel), 3800, 1400, 3600, 700);
    windowsFrame.setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        auto& orientation = captioned(
            place(add(ControlKind::OptionButton, u"OpPL", i, &windowsFrame), 100 + i * 1700, 250, 1500, 300),
            i == 0 ? texts::Portrait : texts::Landscape);
        orientation.setEnabled(false);
    }

    auto& pages = place(add(ControlKind::Frame, u"Frame3", std::nullopt, &panel), 3800, 2200, 3600, 2500);
    const std::u16string_view pageCaptions[] = { texts::AllPages, texts::CurrentPage, texts::PageRange };
    for (int i = 0; i < 3; ++i)
        captioned(
            place(add(ControlKind::OptionButton, u"Op", i, &pages), 100, 100 + i * 350, 1600, 300), pageCaptions[i]);
    auto& first = place(add(ControlKind::TextBox, u"Tst", std::nullopt, &pages), 1800, 800, 600, 315);
    first.set(u"Alignment", int16_t { 2 });
    first.setEnabled(false);
    captioned(place(add(ControlKind::Label, u"Label9", std::nullopt, &pages), 2450, 830, 300, 255), texts::To);
    auto& last = place(add(ControlKind::TextBox, u"Tend", std::nullopt, &pages), 2800, 800, 600, 315);
    last.set(u"Alignment", int16_t { 2 });
    last.setEnabled(false);
    captioned(place(add(ControlKind::Label, u"Label3", std::nullopt, &pages), 100, 1300, 1400, 255), texts::Copies);
    auto& copies = place(add(ControlKind::TextBox, u"Text3", std::nullopt, &pages), 1600, 1250, 500, 315);
    copies.set(u"Alignment", int16_t { 2 });
    copies.set(u"MaxLength", int32_t { 2 });
    copies.setText(u"1");
    auto& scroll = place(add(ControlKind::VScrollBar, u"VScroll1", std::nullopt, &pages), 2150, 1250, 255, 315);
    scroll.set(u"Min", int32_t { 1 });
    scroll.set(u"Max", int32_t { 100 });
    scroll.setValue(99);
    captioned(
        place(add(ControlKind::Label, u"Label5", std::nullopt, &pages), 100, 1800, 1400, 255), texts::PaperHeight);
    auto& paper = place(add(ControlKind::ComboBox, u"ComPaperHeight", std::nullopt, &pages), 1600, 1750, 800, 315);
    for (auto height : { u"3", u"4", u"6", u"8", u"10", u"12" })
        paper.addItem(height);
    paper.setText(u"6");

    auto& buttons = place(add(ControlKind::Frame, u"Frame5", std::nullopt, &panel), 100, 4800, 7300, 1200);
    captioned(
        place(add(ControlKind::CommandButton, u"CmdOk", std::nullopt, &buttons), 100, 200, 1200, 400), texts::PrintOk);
    captioned(place(add(ControlKind::CommandButton, u"CmdCancel", std::nullopt, &buttons), 1400, 200, 1200, 400),
        texts::ClosePrint);
    captioned(place(add(ControlKind::Label, u"Label10", std::nullopt, &buttons), 2800, 300, 800, 255), texts::Window);
    captioned(place(add(ControlKind::Label, u"Label4", std::nullopt, &buttons), 3800, 300, 800, 255), texts::Setting);
    control(u"CmdOk").setTag(u"0");
}

}  // namespace vm::viewer
