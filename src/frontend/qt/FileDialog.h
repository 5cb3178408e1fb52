#pragma once

#include <string>
#include <string_view>

#include <QFileDialog>
#include <QStringList>

#include "platform/ui/Ui.h"

// The desktop's file dialogs as QFileDialog: what a request asks for, and the outcome
// read back from the dialog.
namespace vm::frontend::qt {

/// The platform's filter string ("Text (*.txt)|*.txt|All Files|*.*") as Qt name
/// filters ("Text (*.txt) (*.txt)", "All Files (*.*)"): one per description and pattern
/// pair, patterns separated by ";" become blank-separated.
QStringList nameFilters(std::u16string_view filter);

/// The same filters as one Qt filter string, separated by ";;".
std::u16string toQtFilter(std::u16string_view filter);

/// Sets up `dialog` for `request`: open or save, the title, the filters with the one
/// at the request's index shown first, the initial folder and file name (DOS paths
/// mapped onto this file system), the default extension, the overwrite prompt on save
/// (filedialog::OverwritePrompt) and an existing file on open (FileMustExist).
void prepareFileDialog(
    QFileDialog& dialog, platform::ui::FileDialogKind kind, const platform::ui::FileDialogRequest& request);

/// The outcome of an accepted `dialog` shown for `request`: the chosen file with the
/// chosen filter, or BufferTooSmall when the path does not fit the request's buffer.
platform::ui::FileDialogOutcome acceptedFileDialog(
    const QFileDialog& dialog, const platform::ui::FileDialogRequest& request);

}  // namespace vm::frontend::qt
