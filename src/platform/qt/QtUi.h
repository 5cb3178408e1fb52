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
    ui::FileDialogOutcome fileDialog(ui::FileDialogKind kind, const ui::FileDialogRequest& request) override;
    std::optional<int32_t> chooseColor(int32_t initial) override;
    bool startProgram(std::u16string_view program) override;
    std::u16string clipboardText() override;
    void setClipboardText(std::u16string_view text) override;
    void doEvents() override;
    ui::ScreenTwips screenSize() override;
    void setScreenMousePointer(int16_t pointer) override;
    int16_t screenMousePointer() const override { return m_pointer; }

private:
    int16_t m_pointer = 0;
};

}  // namespace vm::platform::qt
