#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Ui.h"

namespace vm::platform::ui {

/// What the headless desktop was asked to show, in order.
struct ShownItem {
    enum class Kind { MessageBox, Open, Save, Color, Run, Print };
    Kind kind;
    std::u16string prompt;  // message box text, the program for Run, the printer offered for Print
    int buttons = 0;  // message box
    std::u16string title;  // message box, file dialogs
    std::u16string filter;  // file dialogs
    // File dialogs: the rest of their request.
    int32_t flags = 0;
    std::u16string initialFolder;
    std::u16string fileName;
    std::u16string defaultExtension;
    int filterIndex = 0;
    int32_t fileBufferSize = 0;
    int32_t owner = 0;
};

/// A queued answer for the next dialog of its kind; `cancel` answers Cancel.
struct QueuedAnswer {
    ShownItem::Kind kind;
    int number = 0;  // message box button, colour, a print's copies
    std::u16string path;  // file dialogs, a print's printer
    bool cancel = false;
    int32_t extendedError = 0;  // file dialogs: fail with this code (a cancel to openFile/saveFile)
    PrintChoice print;  // a print's pages, sides and paper; its printer and copies are `path` and `number`
};

/// A desktop without a display: dialogs take their answers from a queue (a message box
/// with none returns its default button, a file or colour dialog with none is
/// cancelled; a queued path that does not fit the request's file buffer fails as the
/// platform's dialog does), everything shown is recorded, programs are recorded instead of
/// started, and the clipboard is a string.
class HeadlessUi : public Ui {
public:
    int messageBox(std::u16string_view prompt, int buttons, std::u16string_view title) override;
    std::optional<std::u16string> openFile(const FileDialogRequest& request) override;
    std::optional<std::u16string> saveFile(const FileDialogRequest& request) override;
    FileDialogOutcome fileDialog(FileDialogKind kind, const FileDialogRequest& request) override;
    std::optional<int32_t> chooseColor(int32_t initial) override;
    std::optional<PrintChoice> choosePrint(const PrintDialogRequest& request) override;
    bool startProgram(std::u16string_view program) override;
    std::u16string clipboardText() override { return m_clipboard; }
    void setClipboardText(std::u16string_view text) override { m_clipboard = text; }
    void doEvents() override;
    ScreenTwips screenSize() override { return platform::ui::screenSize(); }
    void setScreenMousePointer(int16_t pointer) override { m_pointer = pointer; }
    int16_t screenMousePointer() const override { return m_pointer; }

    void queue(QueuedAnswer answer) { m_answers.push_back(std::move(answer)); }
    /// What was shown since the last call, and forgets it.
    std::vector<ShownItem> takeShown();
    /// Runs on every doEvents: how a test or a host presses a key while a long loop runs.
    void setPendingEvents(std::function<void()> pending) { m_pending = std::move(pending); }

private:
    std::optional<QueuedAnswer> nextAnswer(ShownItem::Kind kind);

    std::deque<QueuedAnswer> m_answers;
    std::vector<ShownItem> m_shown;
    std::u16string m_clipboard;
    std::function<void()> m_pending;
    int16_t m_pointer = 0;
};

/// The headless desktop of the calling thread (the default ui()).
HeadlessUi& headlessUi();

}  // namespace vm::platform::ui
