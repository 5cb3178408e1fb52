#include "frontend/qt/FileDialog.h"

#include "frontend/qt/QtText.h"
#include "platform/fs/Paths.h"

namespace vm::frontend::qt {

namespace {

QString mapped(std::u16string_view path)
{
    return QString::fromStdString(platform::fs::mapPath(path).string());
}

}  // namespace

QStringList nameFilters(std::u16string_view filter)
{
    const QStringList parts = toQString(filter).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        filters << parts[i] + " (" + patterns.trimmed() + ")";
    }
    return filters;
}

std::u16string toQtFilter(std::u16string_view filter)
{
    return toU16(nameFilters(filter).join(";;"));
}

void prepareFileDialog(
    QFileDialog& dialog, platform::ui::FileDialogKind kind, const platform::ui::FileDialogRequest& request)
{
    namespace filedialog = platform::ui::filedialog;
    if (kind == platform::ui::FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(
            request.flags & filedialog::FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & filedialog::OverwritePrompt));
    }
    // An empty title keeps the dialog's own ("Open", "Save As"), as on the platform.
    if (!request.title.empty())
        dialog.setWindowTitle(toQString(request.title));
    const QStringList filters = nameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const bool inRange = request.filterIndex >= 1 && request.filterIndex <= filters.size();
        dialog.selectNameFilter(filters[inRange ? request.filterIndex - 1 : 0]);
    }
    std::u16string_view extension = request.defaultExtension;
    while (!extension.empty() && extension.front() == u'.')
        extension.remove_prefix(1);
    dialog.setDefaultSuffix(toQString(extension));
    if (!request.initialFolder.empty())
        dialog.setDirectory(mapped(request.initialFolder));
    if (!request.fileName.empty()) {
        const bool hasFolder = request.fileName.find_first_of(u"/\\") != std::u16string::npos;
        dialog.selectFile(hasFolder ? mapped(request.fileName) : toQString(request.fileName));
    }
}

platform::ui::FileDialogOutcome acceptedFileDialog(
    const QFileDialog& dialog, const platform::ui::FileDialogRequest& request)
{
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty() || files.front().isEmpty())
        return {};
    auto outcome = platform::ui::chosenPath(toU16(files.front()), request);
    if (outcome.path)
        outcome.filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()) + 1);
    return outcome;
}

}  // namespace vm::frontend::qt
