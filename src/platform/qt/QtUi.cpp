#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "platform/qt/FileDialog.h"
#include "platform/qt/QtText.h"

namespace vm::platform::qt {

namespace {

QMessageBox::Icon iconOf(int buttons)
{
    switch (buttons & 0x70) {
    case ui::msgbox::Critical: return QMessageBox::Critical;
    case ui::msgbox::Question: return QMessageBox::Question;
    case ui::msgbox::Exclamation: return QMessageBox::Warning;
    case ui::msgbox::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The platform's button sets with the answer each button gives.
std::vector<std::pair<QString, int>> buttonsOf(int buttons)
{
    switch (buttons & 7) {
    case ui::msgbox::OkCancel: return {{"OK", ui::msgbox::Ok}, {"Cancel", ui::msgbox::Cancel}};
    case 2: return {{"&Abort", 3}, {"&Retry", 4}, {"&Ignore", 5}};
    case ui::msgbox::YesNoCancel: return {{"&Yes", ui::msgbox::Yes}, {"&No", ui::msgbox::No}, {"Cancel", ui::msgbox::Cancel}};
    case ui::msgbox::YesNo: return {{"&Yes", ui::msgbox::Yes}, {"&No", ui::msgbox::No}};
    case 5: return {{"&Retry", 4}, {"Cancel", ui::msgbox::Cancel}};
    default: return {{"OK", ui::msgbox::Ok}};
    }
}

}  // namespace

int QtUi::messageBox(std::u16string_view prompt, int buttons, std::u16string_view title)
{
    QMessageBox box(iconOf(buttons), toQString(title), toQString(prompt), QMessageBox::NoButton, QApplication::activeWindow());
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
        if (answer == ui::msgbox::Cancel || answer == ui::msgbox::No)
            return answer;
    }
    return ui::msgbox::Ok;
}

std::optional<std::u16string> QtUi::openFile(const ui::FileDialogRequest& request)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), toQString(request.title),
        toQString(request.initialFolder.empty() ? request.fileName : request.initialFolder), toQString(toQtFilter(request.filter)));
    if (path.isEmpty())
        return std::nullopt;
    return toU16(path);
}

std::optional<std::u16string> QtUi::saveFile(const ui::FileDialogRequest& request)
{
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), toQString(request.title),
        toQString(request.initialFolder.empty() ? request.fileName : request.initialFolder), toQString(toQtFilter(request.filter)));
    if (path.isEmpty())
        return std::nullopt;
    return toU16(path);
}

ui::FileDialogOutcome QtUi::fileDialog(ui::FileDialogKind kind, const ui::FileDialogRequest& request)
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
    if (m_pointer != ui::pointer::Default)
        QApplication::restoreOverrideCursor();
    m_pointer = pointer;
    if (pointer != ui::pointer::Default)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

ui::ScreenTwips QtUi::screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return ui::screenSize();
    const double twipsPerPixel = 1440.0 / screen->logicalDotsPerInch();
    const QSize size = screen->size();
    return {static_cast<int32_t>(size.width() * twipsPerPixel), static_cast<int32_t>(size.height() * twipsPerPixel)};
}

}  // namespace vm::platform::qt
