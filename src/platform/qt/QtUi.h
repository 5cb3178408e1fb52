#pragma once

#include "platform/ui/Ui.h"

namespace vm::platform::qt {

/// The desktop on Qt: real message boxes, file and colour dialogs, programs started
/// detached, the system clipboard. Needs a QApplication.
class QtUi : public ui::Ui {
public:
    int messageBox(std::u16string_view prompt, int buttons, std::u16string_view title) override;
    std::optional<std::u16string> openFile(const ui::FileDialogRequest& request) override;
    std::optional<std::u16string> saveFile(const ui::FileDialogRequest& request) override;
    std::optional<int32_t> chooseColor(int32_t initial) override;
    bool startProgram(std::u16string_view program) override;
    std::u16string clipboardText() override;
    void setClipboardText(std::u16string_view text) override;
    void doEvents() override;
    ui::ScreenTwips screenSize() override;
};

/// The platform's filter string ("Text (*.txt)|*.txt|All Files|*.*") as a Qt file
/// dialog filter ("Text (*.txt) (*.txt);;All Files (*.*)"): description and patterns
/// alternate, patterns separated by ";".
std::u16string toQtFilter(std::u16string_view filter);

}  // namespace vm::platform::qt
