#include "frontend/qt/WindowCapture.h"

#include <QApplication>
#include <QImage>

#include "frontend/qt/EventLoop.h"
#include "frontend/qt/FormWindow.h"

namespace vm::frontend::qt {

std::set<QWidget*> formWindows()
{
    std::set<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (dynamic_cast<FormWindow*>(widget))
            windows.insert(widget);
    }
    return windows;
}

bool captureNewWindow(const std::set<QWidget*>& before, const std::filesystem::path& picture)
{
    processPendingEvents();
    for (QWidget* widget : formWindows()) {
        if (before.contains(widget))
            continue;
        auto* window = static_cast<FormWindow*>(widget);
        window->resize(1280, 900);
        processPendingEvents();
        const bool saved = window->grab().toImage().save(QString::fromStdString(picture.string()), "PNG");
        window->form().unload();
        processPendingEvents();
        return saved;
    }
    return false;
}

}  // namespace vm::frontend::qt
