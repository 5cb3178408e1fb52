// Files dropped on a window: local files only, as the platform's OLEDragDrop of the form.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "automation/Variant.h"
#include "frontend/qt/FormWindow.h"
#include "frontend/qt/GuardedEvent.h"
#include "frontend/qt/InputMapping.h"
#include "frontend/qt/QtText.h"

namespace vm::frontend::qt {

namespace {

// The local files a drag carries; links to other places are left out.
std::vector<automation::Variant> droppedFiles(const QMimeData* data)
{
    std::vector<automation::Variant> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.emplace_back(toU16(url.toLocalFile()));
    }
    return files;
}

// Drops go to the model only while it asks for them (OLEDropMode 1, manual).
bool takesDrops(forms::Form& form)
{
    return automation::CInt(form.self().get(u"OLEDropMode")) == 1;
}

}  // namespace

void FormWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (takesDrops(*m_form) && !droppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void FormWindow::dropEvent(QDropEvent* event)
{
    auto files = droppedFiles(event->mimeData());
    if (!takesDrops(*m_form) || files.empty())
        return;
    event->acceptProposedAction();
    const QPointF at = event->position();
    const double twips = twipsPerPixel();
    std::vector<automation::Variant> args { automation::SafeArray { 0, std::move(files) },
        int32_t { 1 },  // vbDropEffectCopy
        buttonsOf(event->buttons()), shiftOf(event->modifiers()), static_cast<float>(at.x() * twips),
        static_cast<float>(at.y() * twips) };
    guarded([&] { m_form->self().raise(u"OLEDragDrop", args); });
}

}  // namespace vm::frontend::qt
