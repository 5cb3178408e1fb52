#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Screen.h"

// What the component's windows ask of the desktop: message boxes, file and colour
// dialogs, starting a program, the clipboard and letting pending events run. One
// implementation answers from a queue (headless: tests and the host protocol); the Qt
// front end shows real dialogs.
namespace vm::platform::ui {

/// Buttons and icon of a message box, as the platform combines them in one number
/// (vbOKOnly 0, vbYesNo 4, vbCritical 16, vbInformation 64, ...).
namespace msgbox {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Answers.
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace msgbox

/// Flags of a file dialog (the platform's OFN_ bits that this desktop honours) and the
/// extended error codes it reports itself.
namespace filedialog {
inline constexpr int32_t OverwritePrompt = 0x2;
inline constexpr int32_t ExtensionDifferent = 0x400;
inline constexpr int32_t PathMustExist = 0x800;
inline constexpr int32_t FileMustExist = 0x1000;
// Extended errors.
inline constexpr int32_t BufferTooSmall = 0x3003;
}  // namespace filedialog

enum class FileDialogKind { Open, Save };

/// A file dialog's request: the platform's filter string ("Text (*.txt)|*.txt|All|*.*"),
/// title, initial folder and file name. The fields after `filterIndex` carry what a
/// file-dialog record holds; their defaults ask for a plain dialog.
struct FileDialogRequest {
    std::u16string filter;
    std::u16string title;
    std::u16string initialFolder;
    std::u16string fileName;
    /// 1-based index of the filter pair shown first; 0 or out of range: the first.
    int filterIndex = 1;
    /// filedialog:: flags as the dialog is to see them.
    int32_t flags = 0;
    /// Appended to a typed name without an extension; no leading dot.
    std::u16string defaultExtension;
    /// Size of the buffer that takes the chosen path, in UTF-16 units with its
    /// terminating NUL; 0: no limit.
    int32_t fileBufferSize = 0;
    /// Handle of the owner window as the caller knows it; recorded, not used.
    int32_t owner = 0;
};

/// How a file dialog ended: a chosen path, a cancel (no path, extended error 0), or a
/// failure with the platform's extended error code.
struct FileDialogOutcome {
    std::optional<std::u16string> path;
    int32_t extendedError = 0;
    /// With filedialog::BufferTooSmall: the buffer size the path needs, in UTF-16 units
    /// with its terminating NUL.
    int32_t requiredBufferSize = 0;
    /// 1-based index of the filter chosen when a path was chosen; 0 when not known.
    int filterIndex = 0;
};

/// The outcome of choosing `path` in answer to `request`: the path, or BufferTooSmall
/// when the path and its NUL do not fit the request's file buffer.
FileDialogOutcome chosenPath(std::u16string path, const FileDialogRequest& request);

/// A print dialog's request: the printer chosen first, the number of pages to choose from
/// and the copies the dialog starts with.
struct PrintDialogRequest {
    std::u16string printer;
    int pageCount = 1;
    int copies = 1;
};

/// Which of the pages chosen a print dialog prints, by their number in the document.
enum class PageSet { All, Odd, Even };

/// What the user chose in a print dialog: the printer, copies, the pages, their order,
/// whether to print on both sides, and the paper; or, instead of a printer, a PDF file to
/// print into (empty when a printer was chosen).
struct PrintChoice {
    std::u16string printer;
    int copies = 1;
    std::vector<std::pair<int, int>> pages;  // first to last, counted from 1; empty: all
    PageSet pageSet = PageSet::All;
    bool reverse = false;  // last page first
    bool twoSided = false;
    // The sheet in points (1/72 inch), upright; 0 by 0 when the dialog names none.
    double paperWidth = 0;
    double paperHeight = 0;
    bool landscape = false;
    std::u16string pdfFile;
};

class Ui {
public:
    virtual ~Ui() = default;

    /// Shows a message box and returns the button chosen (msgbox::Ok, Yes, No, ...).
    virtual int messageBox(std::u16string_view prompt, int buttons, std::u16string_view title) = 0;
    /// The chosen path, or nothing when the user cancels.
    virtual std::optional<std::u16string> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::u16string> saveFile(const FileDialogRequest& request) = 0;
    /// Shows the open or save dialog for `request` with all its fields honoured.
    virtual FileDialogOutcome fileDialog(FileDialogKind kind, const FileDialogRequest& request) = 0;
    /// The chosen colour (red + 256 x green + 65536 x blue), or nothing when cancelled.
    virtual std::optional<int32_t> chooseColor(int32_t initial) = 0;
    /// The print dialog; nothing when it is cancelled.
    virtual std::optional<PrintChoice> choosePrint(const PrintDialogRequest& request) = 0;
    /// Starts a program without waiting for it; false when it could not be started.
    virtual bool startProgram(std::u16string_view program) = 0;
    virtual std::u16string clipboardText() = 0;
    virtual void setClipboardText(std::u16string_view text) = 0;
    /// Lets pending user input and window messages run once (the platform's DoEvents).
    virtual void doEvents() = 0;
    virtual ScreenTwips screenSize() = 0;
    /// The screen's mouse pointer over every window of the component (the platform's
    /// Screen.MousePointer): pointer::Default or pointer::Hourglass.
    virtual void setScreenMousePointer(int16_t pointer) = 0;
    virtual int16_t screenMousePointer() const = 0;
};

namespace pointer {
inline constexpr int16_t Default = 0;
inline constexpr int16_t Hourglass = 11;
}  // namespace pointer

/// Shows the hourglass for the life of the object, then the pointer there was before:
/// how long work tells the user to wait, also when it ends with an error.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    int16_t m_before;
};

/// The desktop of the calling thread: headless unless a front end installed another.
Ui& ui();
/// Installs `replacement` (not owned; it must outlive its use) or, with nullptr, goes
/// back to the thread's headless desktop.
void setUi(Ui* replacement);

}  // namespace vm::platform::ui
