#include "frontend/qt/QtUi.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>

#include "frontend/qt/FileDialog.h"
#include "frontend/qt/QtText.h"

namespace vm::frontend::qt {

namespace {

QMessageBox::Icon iconOf(int buttons)
{
    switch (buttons & 0x70) {
    case platform::ui::msgbox::Critical: return QMessageBox::Critical;
    case platform::ui::msgbox::Question: return QMessageBox::Question;
    case platform::ui::msgbox::Exclamation: return QMessageBox::Warning;
    case platform::ui::msgbox::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The platform's button sets with the answer each button gives.
std::vector<std::pair<QString, int>> buttonsOf(int buttons)
{
    switch (buttons & 7) {
    case platform::ui::msgbox::OkCancel:
        return { { "OK", platform::ui::msgbox::Ok }, { "Cancel", platform::ui::msgbox::Cancel } };
    case 2: return { { "&Abort", 3 }, { "&Retry", 4 }, { "&Ignore", 5 } };
    case platform::ui::msgbox::YesNoCancel:
        return { { "&Yes", platform::ui::msgbox::Yes }, { "&No", platform::ui::msgbox::No },
            { "Cancel", platform::ui::msgbox::Cancel } };
    case platform::ui::msgbox::YesNo:
        return { { "&Yes", platform::ui::msgbox::Yes }, { "&No", platform::ui::msgbox::No } };
    case 5: return { { "&Retry", 4 }, { "Cancel", platform::ui::msgbox::Cancel } };
    default: return { { "OK", platform::ui::msgbox::Ok } };
    }
}

// The desktop's print dialog. Qt's own checks the "Pages" field against the pages the
// printer had before the dialog, not against what was typed, and so refused every list
// typed anew ("2", "1,3-5"): what was typed goes to the printer before that check.
class PrintDialog : public QPrintDialog {
public:
    using QPrintDialog::QPrintDialog;

    void accept() override
    {
        const auto* pages = findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        const auto* typed = findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
        if (pages && typed && pages->isChecked()) {
            const QPageRanges ranges = QPageRanges::fromString(typed->text());
            if (!ranges.isEmpty())
                printer()->setPageRanges(ranges);
        }
        QPrintDialog::accept();
    }

    // "Page Set" (all, odd or even pages): Qt keeps it only among the print system's job
    // options, which the PDF job made here does not go through.
    platform::ui::PageSet pageSet() const
    {
        const auto* set = findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
        if (!set || !set->isEnabled())
            return platform::ui::PageSet::All;
        switch (set->currentIndex()) {
        case 1: return platform::ui::PageSet::Odd;
        case 2: return platform::ui::PageSet::Even;
        default: return platform::ui::PageSet::All;
        }
    }
};

}  // namespace

int QtUi::messageBox(std::u16string_view prompt, int buttons, std::u16string_view title)
{
    QMessageBox box(
        iconOf(buttons), toQString(title), toQString(prompt), QMessageBox::NoButton, QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, int>> answers;
    for (const auto& [caption, answer] : buttonsOf(buttons))
        answers.emplace_back(box.addButton(caption, QMessageBox::AcceptRole), answer);
    box.setDefaultButton(qobject_cast<QPushButton*>(answers.front().first));
    box.exec();
    for (const auto& [button, answer] : answers) {
        if (box.clickedButton() == button)
            return answer;
    }
    // Closed with Esc or the title bar: the Cancel answer when the set has one.
    for (const auto& [caption, answer] : buttonsOf(buttons)) {
        if (answer == platform::ui::msgbox::Cancel || answer == platform::ui::msgbox::No)
            return answer;
    }
    return platform::ui::msgbox::Ok;
}

std::optional<std::u16string> QtUi::openFile(const platform::ui::FileDialogRequest& request)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), toQString(request.title),
        toQString(request.initialFolder.empty() ? request.fileName : request.initialFolder),
        toQString(toQtFilter(request.filter)));
    if (path.isEmpty())
        return std::nullopt;
    return toU16(path);
}

std::optional<std::u16string> QtUi::saveFile(const platform::ui::FileDialogRequest& request)
{
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), toQString(request.title),
        toQString(request.initialFolder.empty() ? request.fileName : request.initialFolder),
        toQString(toQtFilter(request.filter)));
    if (path.isEmpty())
        return std::nullopt;
    return toU16(path);
}

platform::ui::FileDialogOutcome QtUi::fileDialog(
    platform::ui::FileDialogKind kind, const platform::ui::FileDialogRequest& request)
{
    QFileDialog dialog(QApplication::activeWindow());
    prepareFileDialog(dialog, kind, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return acceptedFileDialog(dialog, request);
}

std::optional<int32_t> QtUi::chooseColor(int32_t initial)
{
    const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow());
    if (!chosen.isValid())
        return std::nullopt;
    return chosen.red() + 256 * chosen.green() + 65536 * chosen.blue();
}

std::optional<platform::ui::PrintChoice> QtUi::choosePrint(const platform::ui::PrintDialogRequest& request)
{
    QPrinter printer;
    if (!request.printer.empty())
        printer.setPrinterName(toQString(request.printer));
    printer.setFromTo(0, 0);
    printer.setCopyCount(std::max(1, request.copies));
    PrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setMinMax(1, std::max(1, request.pageCount));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    platform::ui::PrintChoice choice;
    choice.printer = toU16(printer.printerName());
    choice.copies = std::max(1, printer.copyCount());
    if (printer.printRange() == QPrinter::PageRange) {
        for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
            choice.pages.emplace_back(range.from, range.to);
    }
    choice.pageSet = dialog.pageSet();
    choice.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    choice.twoSided = printer.duplex() != QPrinter::DuplexNone;
    const QPageLayout layout = printer.pageLayout();
    const QSizeF paper = layout.pageSize().size(QPageSize::Point);
    choice.paperWidth = paper.width();
    choice.paperHeight = paper.height();
    choice.landscape = layout.orientation() == QPageLayout::Landscape;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = toU16(printer.outputFileName());
    return choice;
}

bool QtUi::startProgram(std::u16string_view program)
{
    QStringList words = QProcess::splitCommand(toQString(program));
    if (words.isEmpty())
        return false;
    const QString executable = words.takeFirst();
    return QProcess::startDetached(executable, words);
}

std::u16string QtUi::clipboardText()
{
    return toU16(QGuiApplication::clipboard()->text());
}

void QtUi::setClipboardText(std::u16string_view text)
{
    QGuiApplication::clipboard()->setText(toQString(text));
}

void QtUi::doEvents()
{
    QCoreApplication::processEvents();
}

void QtUi::setScreenMousePointer(int16_t pointer)
{
    // One override cursor at a time stands for the screen's single pointer setting.
    if (m_pointer != platform::ui::pointer::Default)
        QApplication::restoreOverrideCursor();
    m_pointer = pointer;
    if (pointer != platform::ui::pointer::Default)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

platform::ui::ScreenTwips QtUi::screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return platform::ui::screenSize();
    const double twipsPerPixel = 1440.0 / screen->logicalDotsPerInch();
    const QSize size = screen->size();
    return { static_cast<int32_t>(size.width() * twipsPerPixel), static_cast<int32_t>(size.height() * twipsPerPixel) };
}

}  // namespace vm::frontend::qt
