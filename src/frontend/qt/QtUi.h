#pragma once

#include "platform/ui/Ui.h"

namespace vm::frontend::qt {

/// The desktop on Qt: real message boxes, file and colour dialogs, programs started
/// detached, the system clipboard. Needs a QApplication.
class QtUi : public platform::ui::Ui {
public:
    int messageBox(std::u16string_view prompt, int buttons, std::u16string_view title) override;
    std::optional<std::u16string> openFile(const platform::ui::FileDialogRequest& request) override;
    std::optional<std::u16string> saveFile(const platform::ui::FileDialogRequest& request) override;
    platform::ui::FileDialogOutcome fileDialog(
        platform::ui::FileDialogKind kind, const platform::ui::FileDialogRequest& request) override;
    std::optional<int32_t> chooseColor(int32_t initial) override;
    std::optional<platform::ui::PrintChoice> choosePrint(const platform::ui::PrintDialogRequest& request) override;
    bool startProgram(std::u16string_view program) override;
    std::u16string clipboardText() override;
    void setClipboardText(std::u16string_view text) override;
    void doEvents() override;
    platform::ui::ScreenTwips screenSize() override;
    void setScreenMousePointer(int16_t pointer) override;
    int16_t screenMousePointer() const override { return m_pointer; }

private:
    int16_t m_pointer = 0;
};

}  // namespace vm::frontend::qt
