// The Export button, the spreadsheet column export and the Import button.
#include <filesystem>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "automation/Text.h"
#include "escp/PaperPdf.h"
#include "export/ColumnExport.h"
#include "export/ExpHtml.h"
#include "platform/fs/Files.h"
#include "platform/fs/Paths.h"
#include "platform/sheet/Workbook.h"
#include "platform/ui/Ui.h"
#include "state/ModuleState.h"
#include "viewer/FrmReport.h"
#include "viewer/ReportTexts.h"

namespace vm::viewer {

using namespace automation;
namespace msgbox = platform::ui::msgbox;

namespace {

std::u16string lastUpper(std::u16string_view name, size_t count)
{
    return upperCase(name.substr(name.size() >= count ? name.size() - count : 0));
}

std::u16string lastExactly(std::u16string_view name, size_t count)
{
    return std::u16string(name.substr(name.size() >= count ? name.size() - count : 0));
}

}  // namespace

void FrmReport::exportDialog()
{
    auto& dialog = control(u"CommonDialog1");
    dialog.set(u"Filter", std::u16string(texts::ExportFilter));
    platform::ui::FileDialogRequest request;
    request.filter = texts::ExportFilter;
    request.fileName = CStr(dialog.get(u"FileName"));
    const auto chosen = platform::ui::ui().saveFile(request);
    // A cancelled dialog exports nothing.
    if (!chosen)
        return;
    dialog.set(u"FileName", *chosen);
    const std::u16string& name = *chosen;

    if (lastUpper(name, 3) == u"XLS") {
        control(u"CmdExelExp").setVisible(true);
        platform::ui::ui().messageBox(texts::ExcelExportHint, msgbox::OkOnly, settings::projectName(m_edition));
        return;
    }
    if (lastUpper(name, 4) == u"HTML") {
        exporters::expHTml(loadedFile(), name, htmlColours(), m_codes, m_edition);
        return;
    }
    const auto target = platform::fs::mapPath(name);
    if (lastExactly(name, 3) == u"txt") {
        const bool pagesChosen
            = control(u"Op", 0).value() != 0 || control(u"Op", 1).value() != 0 || control(u"Op", 2).value() != 0;
        if (!pagesChosen) {
            platform::fs::writeBytesAtomically(target, platform::fs::readBytes(platform::fs::mapPath(loadedFile())));
            return;
        }
        m_rt3.setText(chosenPagesText());
        m_rt3.setVisible(false);
        m_rt3.saveFile(target, richtext::FileKind::Text);
        return;
    }
    PrintExport();
    m_rt3.saveFile(target, richtext::FileKind::Rtf);
}

// The printed page of the loaded file, as the printer engine lays it out, one PDF page a
// form; a cancelled dialog writes nothing.
void FrmReport::savePdfDialog()
{
    platform::ui::FileDialogRequest request;
    request.filter = texts::PdfFilter;
    request.fileName = platform::fs::fromPath(platform::fs::mapPath(loadedFile()).replace_extension(".pdf"));
    const auto chosen = platform::ui::ui().saveFile(request);
    if (!chosen)
        return;
    escp::savePaperPdf(platform::fs::mapPath(loadedFile()), platform::fs::mapPath(*chosen), printerOptions());
}

void FrmReport::columnExport()
{
    auto& button = control(u"CmdExelExp");
    m_columnMarks.startRecording();
    button.setTag(u"1");
    if (button.caption() != texts::FinishRecord) {
        button.setCaption(std::u16string(texts::FinishRecord));
        return;
    }

    button.setTag(u"0");
    m_columnMarks.finishRecording();
    self().setEnabled(false);
    const std::u16string failure = writeColumnWorkbook();
    control(u"Text4").setText(u"");
    button.setVisible(false);
    // A workbook that could not be written is said so, not reported as complete.
    if (failure.empty())
        platform::ui::ui().messageBox(exporters::ExportComplete, msgbox::Information, u"");
    else
        platform::ui::ui().messageBox(std::u16string(texts::WorkbookNotWritten) + failure, msgbox::Critical, u"");
    self().setEnabled(true);
    button.setCaption(std::u16string(texts::ExcelExport));
}

std::u16string FrmReport::writeColumnWorkbook()
{
    const platform::ui::Hourglass hourglass;
    try {
        auto workbook = platform::sheet::Workbook::create();
        auto& text4 = control(u"Text4");
        exporters::cutIntoColumns(platform::fs::mapPath(loadedFile()), m_columnMarks.entries(), workbook->sheet(1),
            [&text4](int32_t nextRow) {
                text4.setText(ascii(std::to_string(nextRow)));
                platform::ui::ui().doEvents();
            });
        workbook->saveAs(platform::fs::mapPath(CStr(control(u"CommonDialog1").get(u"FileName"))));
        workbook->close();
    } catch (const AutomationError& error) {
        return error.description();
    }
    return {};
}

void FrmReport::takeColumnMark(int32_t column)
{
    if (!m_columnMarks.take(static_cast<int16_t>(column)))
        platform::ui::ui().messageBox(texts::TooManyMarks, msgbox::Exclamation, settings::projectName(m_edition));
}

void FrmReport::importFile()
{
    auto& dialog = control(u"CommonDialog1");
    dialog.set(u"Filter", std::u16string(texts::ImportFilter));
    dialog.set(u"DialogTitle", std::u16string(texts::ImportTitle));
    platform::ui::FileDialogRequest request;
    request.filter = texts::ImportFilter;
    request.title = texts::ImportTitle;
    request.fileName = CStr(dialog.get(u"FileName"));
    const auto chosen = platform::ui::ui().openFile(request);
    if (!chosen || chosen->empty())
        return;
    dialog.set(u"FileName", *chosen);
    replaceReport(*chosen);
}

void FrmReport::replaceReport(const std::u16string& path)
{
    const std::u16string previousPath = m_request.path;
    try {
        m_request.path = platform::fs::fromPath(platform::fs::shortPath(platform::fs::mapPath(path)));
        loadSequence();
    } catch (const AutomationError& error) {
        // The report on show stays; the user hears why the file did not replace it.
        m_request.path = previousPath;
        platform::ui::ui().messageBox(std::u16string(texts::ImportNotLoaded) + path + u"\r\n" + error.description(),
            msgbox::Critical, settings::projectName(m_edition));
    }
}

}  // namespace vm::viewer
