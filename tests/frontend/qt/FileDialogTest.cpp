/*
 * Tests the Qt file dialog helpers that turn a platform file dialog request into QFileDialog
 * settings and read the person's choice back. nameFilters and toQtFilter turn a filter string of
 * alternating descriptions and patterns, separated by '|', into Qt name filters. prepareFileDialog
 * sets up a dialog from a kind and a request. acceptedFileDialog then reads the chosen path and
 * filter index back, limited by the request's buffer size. Each test walks a table of cases and
 * labels each failure with that case's input.
 */
#include <filesystem>
#include <string>

#include <QDir>
#include <QFileDialog>
#include <gtest/gtest.h>

#include "automation/Text.h"
#include "frontend/qt/FileDialog.h"
#include "platform/fs/FsTestSupport.h"
#include "platform/fs/Paths.h"

namespace vm::frontend::qt {
namespace {

using platform::ui::FileDialogKind;
using platform::ui::FileDialogRequest;
namespace filedialog = platform::ui::filedialog;

// Builds the QString from a pointer and an explicit length, so the view need not end in a null
// character.
QString q(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

TEST(QtFileDialog, FilterPairsBecomeNameFilters)
{
    struct Case {
        const char16_t* filter;
        QStringList expected;
    };
    // A '|' splits descriptions from patterns. A ';' inside a pattern becomes a space, so
    // "Pictures|*.bmp;*.png" gives "Pictures (*.bmp *.png)". A description that already names its
    // pattern still gets the pattern appended. A final description with no pattern is dropped, and
    // an empty string gives no filters.
    const Case cases[] = {
        { u"Text (*.txt)|*.txt|All Files|*.*", { "Text (*.txt) (*.txt)", "All Files (*.*)" } },
        { u"Pictures|*.bmp;*.png", { "Pictures (*.bmp *.png)" } },
        { u"Excel|*.xls|Dangling", { "Excel (*.xls)" } },
        { u"", {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameFilters(c.filter), c.expected) << automation::toUtf8(c.filter);
        // The single-string form must be the same list joined with ";;", the separator Qt uses
        // between filters.
        EXPECT_EQ(q(toQtFilter(c.filter)), c.expected.join(";;")) << automation::toUtf8(c.filter);
    }
}

TEST(QtFileDialog, FlagsChooseModeAndPrompts)
{
    struct Case {
        FileDialogKind kind;
        int32_t flags;
        QFileDialog::AcceptMode acceptMode;
        QFileDialog::FileMode fileMode;
        bool confirmOverwrite;
    };
    // Open always maps to AcceptOpen, and only FileMustExist narrows the file mode to
    // ExistingFile. Save asks before overwriting only when OverwritePrompt is set. The Open cases
    // expect a prompt only because DontConfirmOverwrite stays unset.
    const Case cases[] = {
        { FileDialogKind::Open, filedialog::FileMustExist | filedialog::PathMustExist, QFileDialog::AcceptOpen,
            QFileDialog::ExistingFile, true },
        { FileDialogKind::Open, 0, QFileDialog::AcceptOpen, QFileDialog::AnyFile, true },
        { FileDialogKind::Save, filedialog::OverwritePrompt, QFileDialog::AcceptSave, QFileDialog::AnyFile, true },
        { FileDialogKind::Save, 0, QFileDialog::AcceptSave, QFileDialog::AnyFile, false },
    };
    for (const auto& c : cases) {
        QFileDialog dialog;
        FileDialogRequest request;
        request.flags = c.flags;
        prepareFileDialog(dialog, c.kind, request);
        const std::string label
            = std::string(c.kind == FileDialogKind::Open ? "open" : "save") + " flags " + std::to_string(c.flags);
        EXPECT_EQ(dialog.acceptMode(), c.acceptMode) << label;
        EXPECT_EQ(dialog.fileMode(), c.fileMode) << label;
        // Qt stores the opposite option, so the test negates it to compare it with
        // confirmOverwrite.
        EXPECT_EQ(!dialog.testOption(QFileDialog::DontConfirmOverwrite), c.confirmOverwrite) << label;
    }
}

TEST(QtFileDialog, TheFilterAtTheIndexIsShownFirst)
{
    struct Case {
        int filterIndex;
        QString selected;
    };
    // filterIndex counts from 1. An index of 0, or one past the three filters, falls back to the
    // first filter.
    const Case cases[] = {
        { 1, "Text (*.txt)" },
        { 2, "Excel (*.xls)" },
        { 3, "All (*.*)" },
        { 0, "Text (*.txt)" },
        { 4, "Text (*.txt)" },
    };
    for (const auto& c : cases) {
        QFileDialog dialog;
        FileDialogRequest request { u"Text|*.txt|Excel|*.xls|All|*.*" };
        request.filterIndex = c.filterIndex;
        prepareFileDialog(dialog, FileDialogKind::Save, request);
        EXPECT_EQ(dialog.selectedNameFilter(), c.selected) << c.filterIndex;
    }
}

TEST(QtFileDialog, TitleAndDefaultExtension)
{
    struct Case {
        const char16_t* defaultExtension;
        QString suffix;
    };
    // A leading dot is dropped from the default extension, so ".csv" gives the suffix "csv". An
    // empty extension leaves no suffix.
    for (const auto& c : { Case { u"xls", "xls" }, Case { u".csv", "csv" }, Case { u"", "" } }) {
        QFileDialog dialog;
        // The first member of the request is the filter and the second is the title, so this sets
        // only the title.
        FileDialogRequest request { {}, u"Please Enter New Excel File" };
        request.defaultExtension = c.defaultExtension;
        prepareFileDialog(dialog, FileDialogKind::Save, request);
        EXPECT_EQ(dialog.defaultSuffix(), c.suffix) << automation::toUtf8(c.defaultExtension);
        EXPECT_EQ(dialog.windowTitle(), "Please Enter New Excel File");
    }
}

// The fixture supplies folder(), a temporary folder that the cases below create files and folders
// under.
class QtFileDialogFolders : public platform::fs::TempFolderTest { };

TEST_F(QtFileDialogFolders, TheInitialFolderIsMappedOntoThisFileSystem)
{
    // These folders must exist so the dialog can open in them. A folder that does not exist would
    // leave the dialog somewhere else.
    std::filesystem::create_directories(folder() / "c" / "data");
    std::filesystem::create_directories(folder() / "posix");
    struct Case {
        std::u16string initialFolder;
        std::filesystem::path expected;
    };
    // A drive path such as "C:\\Data\\" is expected to land in the lower-cased "c/data" under the
    // temporary folder. A native path written with a trailing backslash is expected to come back
    // as the same folder.
    const Case cases[] = {
        { u"C:\\Data\\", folder() / "c" / "data" },
        { platform::fs::fromPath(folder() / "posix") + u"\\", folder() / "posix" },
    };
    for (const auto& c : cases) {
        QFileDialog dialog;
        FileDialogRequest request;
        request.initialFolder = c.initialFolder;
        prepareFileDialog(dialog, FileDialogKind::Open, request);
        // cleanPath removes trailing separators and redundant parts, so the comparison does not
        // depend on how the dialog spells the folder.
        EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()).toStdString(), c.expected.string())
            << automation::toUtf8(c.initialFolder);
    }
}

TEST_F(QtFileDialogFolders, AnAcceptedFileMustFitTheBuffer)
{
    const std::filesystem::path chosen = folder() / "book.xls";
    // The path's length in UTF-16 units. The buffer needs one more unit than this.
    const auto length = static_cast<int32_t>(platform::fs::fromPath(chosen).size());
    struct Case {
        int32_t fileBufferSize;
        bool fits;
    };
    // A buffer size of 0 imposes no limit, and length + 1 fits. Exactly length fails with
    // BufferTooSmall and reports length + 1 as needed, so a 20-unit path fits in 21 but not in 20.
    for (const auto& c : { Case { 0, true }, Case { length + 1, true }, Case { length, false } }) {
        QFileDialog dialog;
        FileDialogRequest request { u"Text|*.txt|Excel|*.xls" };
        // The second filter ("Excel") is selected, and the outcome must report that same 1-based
        // index.
        request.filterIndex = 2;
        request.fileBufferSize = c.fileBufferSize;
        prepareFileDialog(dialog, FileDialogKind::Save, request);
        dialog.selectFile(QString::fromStdString(chosen.string()));
        const auto outcome = acceptedFileDialog(dialog, request);
        if (c.fits) {
            EXPECT_EQ(outcome.path, platform::fs::fromPath(chosen)) << c.fileBufferSize;
            EXPECT_EQ(outcome.filterIndex, 2);
            EXPECT_EQ(outcome.extendedError, 0);
        } else {
            EXPECT_FALSE(outcome.path) << c.fileBufferSize;
            EXPECT_EQ(outcome.extendedError, filedialog::BufferTooSmall);
            EXPECT_EQ(outcome.requiredBufferSize, length + 1);
        }
    }
}

}  // namespace
}  // namespace vm::frontend::qt
